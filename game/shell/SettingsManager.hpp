#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/audio/MusicSettings.hpp"

namespace engine {
class Toggle;
class Slider;
class Dropdown;
}  // namespace engine

namespace game {

/// The settings: music on or off, music volume, graphics quality and frame-rate cap. Every change
/// is stored at once and applied at once (music to the music player, the rest to the engine).
/// Each enabling fills the controls from storage and applies the stored values, so the menu
/// scene keeps this on an object that is active from the start: the stored quality and cap then
/// hold from launch, not only once the settings screen has been opened.
class SettingsManager : public engine::Component {
 public:
  static constexpr const char* AUDIO_KEY = MusicSettings::AUDIO_KEY;
  static constexpr const char* VOLUME_KEY = MusicSettings::VOLUME_KEY;
  static constexpr const char* QUALITY_PREFS_KEY = "gfdsd3e";
  static constexpr const char* FPS_PREFS_KEY = "gfdsd3efsd";
  /// The entries shown and applied when nothing is stored, or a stored index is not an entry of
  /// its list: "Ultra" and "High [Auto 60+]".
  static constexpr int kDefaultQuality = 5;
  static constexpr int kDefaultFPS = 3;

  engine::Ref<engine::Toggle> AudioToggle;
  engine::Ref<engine::Slider> AudioVolumeSlider;
  engine::Ref<engine::Dropdown> qualitiesDropdown;  // optional
  engine::Ref<engine::Dropdown> fpsDropdown;        // optional

  /// Music on; true when nothing is stored.
  static bool CurrentAudio() { return MusicSettings::CurrentAudio(); }
  /// Music volume 0 to 1; 1 when nothing is stored.
  static float CurrentVolume() { return MusicSettings::CurrentVolume(); }
  /// The engine's target frame rate for a frame-rate index: 20, 30, 40, then -1 (the display's
  /// pace with vsync) for "High [Auto 60+]" and for any index beyond the list.
  static int FrameRateFor(int fpsIndex);

  /// The labels of the quality levels 0 to 5 and of the frame-rate caps 0 to 3.
  static const std::vector<std::string>& QualitiesList();
  static const std::vector<std::string>& FPSList();

 protected:
  void OnEnable() override;

 private:
  void OnAudioToggle(bool value);
  void OnVolumeSlider(float value);
  void SetQuality(int quality);
  void SetFPS(int fps);

  int CurrentQuality = kDefaultQuality;
  int CurrentFPS = kDefaultFPS;
  bool bound = false;
};

}  // namespace game
