#pragma once
#include "engine/core/Engine.hpp"

namespace game {

/// A simple player for demos and smoke runs: holds the fire button the whole time and steers
/// the character towards the nearest enemy coming down the lane.
class AutoplayBot {
 public:
  /// Queues this frame's pointer input; call before each engine tick.
  void Drive(engine::Engine& engine);
};

}  // namespace game
