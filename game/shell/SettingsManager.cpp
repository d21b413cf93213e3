#include "game/shell/SettingsManager.hpp"

#include <functional>

#include "engine/core/Application.hpp"
#include "engine/render/RenderQuality.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/Dropdown.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"
#include "game/audio/BackgroundMusic.hpp"
#include "game/persistence/PrefsStore.hpp"

namespace game {

ENGINE_COMPONENT(SettingsManager) {
  Field("AudioToggle", &SettingsManager::AudioToggle);
  Field("AudioVolumeSlider", &SettingsManager::AudioVolumeSlider);
  Field("qualitiesDropdown", &SettingsManager::qualitiesDropdown);
  Field("fpsDropdown", &SettingsManager::fpsDropdown);
}

// The engine's own level names, so that the list says what each level draws.
const std::vector<std::string>& SettingsManager::QualitiesList() { return engine::RenderQuality::Names(); }

const std::vector<std::string>& SettingsManager::FPSList() {
  static const std::vector<std::string> labels{"Vary Low [20]", "Low [30]", "Medium [40]", "High [Auto 60+]"};
  return labels;
}

int SettingsManager::FrameRateFor(int fpsIndex) {
  switch (fpsIndex) {
    case 0:
      return 20;
    case 1:
      return 30;
    case 2:
      return 40;
    default:
      return -1;  // "High [Auto 60+]" keeps pace with the display, as its label says
  }
}

void SettingsManager::OnEnable() {
  if (engine::Toggle* toggle = AudioToggle.Get()) toggle->SetIsOn(CurrentAudio());
  if (engine::Slider* slider = AudioVolumeSlider.Get()) slider->SetValue(CurrentVolume());
  const bool bind = !bound;
  bound = true;
  if (bind) {
    if (AudioToggle) AudioToggle->onValueChanged.AddListener([this](bool v) { OnAudioToggle(v); });
    if (AudioVolumeSlider)
      AudioVolumeSlider->onValueChanged.AddListener([this](float v) { OnVolumeSlider(v); });
  }
  // Both dropdowns: read the stored index, fill the options, show the choice, bind once, apply.
  // An index outside the list (an older build, a hand-edited save) would show one entry while
  // another applies; it becomes the default entry and is stored again, so both always agree.
  auto setUp = [bind](engine::Dropdown* dd, const char* key, int& current, int fallback,
                      const std::vector<std::string>& labels, const std::function<void(int)>& apply) {
    if (!dd) return;
    current = PrefsStore::GetInt(key, fallback, 0, static_cast<int>(labels.size()) - 1);
    dd->ClearOptions();
    dd->AddOptions(labels);
    dd->SetValue(current);
    dd->RefreshShownValue();
    if (bind) dd->onValueChanged.AddListener(apply);
    apply(current);
  };
  setUp(qualitiesDropdown.Get(), QUALITY_PREFS_KEY, CurrentQuality, kDefaultQuality, QualitiesList(),
        [this](int v) { SetQuality(v); });
  setUp(fpsDropdown.Get(), FPS_PREFS_KEY, CurrentFPS, kDefaultFPS, FPSList(), [this](int v) { SetFPS(v); });
  if (BackgroundMusic* music = BackgroundMusic::Instance()) {
    music->Unmute(!CurrentAudio());
    music->Volume(CurrentVolume());
  }
}

void SettingsManager::OnAudioToggle(bool value) {
  PrefsStore::SetBool(AUDIO_KEY, value);
  if (BackgroundMusic* music = BackgroundMusic::Instance()) music->Unmute(!CurrentAudio());
}

void SettingsManager::OnVolumeSlider(float value) {
  PrefsStore::SetFloat(VOLUME_KEY, value);
  if (BackgroundMusic* music = BackgroundMusic::Instance()) music->Volume(CurrentVolume());
}

void SettingsManager::SetQuality(int quality) {
  CurrentQuality = quality;
  PrefsStore::SetInt(QUALITY_PREFS_KEY, quality);
  engine::Application::SetQualityLevel(quality);
}

void SettingsManager::SetFPS(int fps) {
  CurrentFPS = fps;
  PrefsStore::SetInt(FPS_PREFS_KEY, fps);
  engine::Application::SetTargetFrameRate(FrameRateFor(fps));
}

}  // namespace game
