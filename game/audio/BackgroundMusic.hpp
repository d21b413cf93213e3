#pragma once
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class AudioSource;
struct AudioClip;
}  // namespace engine

namespace game {

/// The game's one music player: the audio source on its own object plays either its own track
/// (the menu's) or the track the loaded scene asks for through a SceneMusic (the battle's), one
/// at a time, switching with the scene. The first player created survives every scene change; a
/// later copy (the menu scene opened again) removes itself without touching the music, and its
/// source stays silent. Follows the settings' audio choice and volume.
class BackgroundMusic : public engine::Component {
 public:
  /// True while the audio choice keeps the music stopped; the last value applied.
  bool _Mute = false;
  /// The last volume applied, 0 to 1; the source plays at this times the track's own level.
  float _Volume = 1;

  /// The surviving player; null before the first is created and after it is destroyed.
  static BackgroundMusic* Instance();
  /// True asks for silence (the settings pass the opposite of the audio choice). Playing music
  /// goes on where it is rather than starting the track again.
  void Unmute(bool isMute);
  void Volume(float value);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  /// Switches the source to the track the loaded scenes ask for, when that changed.
  void FollowScene();
  void Apply();
  void ApplyVolume();
  engine::Ref<engine::AudioSource> _audio;
  std::shared_ptr<engine::AudioClip> ownTrack;  // the source's clip as the scene gave it
  float trackLevel = 1;                         // the playing track's own level
  bool duplicate = false;
};

}  // namespace game
