#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class AudioSource;
}

namespace game {

/// The game's music, played by the audio source on its own object. The first player created
/// survives every scene change; a later copy (the menu scene opened again) removes itself without
/// touching the music. Follows the settings' audio choice and volume.
class BackgroundMusic : public engine::Component {
 public:
  /// True while the audio choice keeps the music stopped; the last value applied.
  bool _Mute = false;
  /// The last volume applied, 0 to 1.
  float _Volume = 1;

  /// The surviving player; null before the first is created and after it is destroyed.
  static BackgroundMusic* Instance() { return _instance.Get(); }
  /// True asks for silence (the settings pass the opposite of the audio choice). Playing music
  /// goes on where it is rather than starting the track again.
  void Unmute(bool isMute);
  void Volume(float value);

  void Awake() override;
  void OnEnable() override;

 private:
  void Apply();
  engine::Ref<engine::AudioSource> _audio;
  bool duplicate_ = false;
  static inline engine::Ref<BackgroundMusic> _instance;
  friend struct BackgroundMusicReset;
};

}  // namespace game
