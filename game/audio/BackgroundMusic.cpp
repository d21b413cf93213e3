#include "game/audio/BackgroundMusic.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "game/shell/SettingsManager.hpp"

namespace game {

ENGINE_COMPONENT(BackgroundMusic) {
  Method("Unmute", &BackgroundMusic::Unmute);
  Method("Volume", &BackgroundMusic::Volume);
}

struct BackgroundMusicReset {
  BackgroundMusicReset() {
    engine::Engine::OnReset([] { BackgroundMusic::_instance = nullptr; });
  }
};
[[maybe_unused]] static const BackgroundMusicReset reset;

void BackgroundMusic::Awake() {
  if (_instance && _instance.Get() != this) {
    duplicate_ = true;
    // Designer calls bound to this copy (the settings' toggle and slider) reach the survivor.
    engine::Engine::Current().Replace(Owner(), _instance->Owner());
    return;
  }
  _instance = this;
  engine::Engine::Current().DontDestroyOnLoad(Owner());
  _audio = GetComponent<engine::AudioSource>();
}

void BackgroundMusic::OnEnable() {
  if (duplicate_) return;
  _Mute = !SettingsManager::CurrentAudio();
  _Volume = SettingsManager::CurrentVolume();
  Apply();
  if (engine::AudioSource* audio = _audio.Get()) audio->SetVolume(_Volume);
}

void BackgroundMusic::Unmute(bool isMute) {
  _Mute = isMute;
  Apply();
}

void BackgroundMusic::Volume(float value) {
  _Volume = value;
  if (engine::AudioSource* audio = _audio.Get()) audio->SetVolume(value);
}

void BackgroundMusic::Apply() {
  engine::AudioSource* audio = _audio.Get();
  if (!audio) return;
  if (_Mute)
    audio->Stop();
  else if (!audio->IsPlaying())
    audio->Play();
}

}  // namespace game
