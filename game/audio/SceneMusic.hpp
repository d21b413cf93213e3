#pragma once
#include <memory>

#include "engine/core/Component.hpp"

namespace engine {
struct AudioClip;
}

namespace game {

/// The music a scene asks for. It plays nothing itself: while it is enabled, the surviving
/// BackgroundMusic plays `clip` in place of its own track, under the player's music switch and
/// volume; once its scene is gone the music player's own track returns. Of several enabled at
/// once, the one enabled last wins.
class SceneMusic : public engine::Component {
 public:
  /// The track (an asset path such as "sounds/battle_music.ogg"); null asks for silence.
  std::shared_ptr<engine::AudioClip> clip;
  /// The track's level, 0 to 1, multiplied by the player's music volume.
  float volume = 1;

  /// The request in force: the SceneMusic enabled last of those still enabled, or null.
  static const SceneMusic* Current();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
