#pragma once
// Clicks on the game's own buttons, given at launch, so a script can reach a screen the way a player
// does (gatehold --click PATH).
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app {

/// Clicks each object of `paths` in turn, as the mouse would: pressed and released at the centre of
/// its rect, once the object is shown and nothing else is on top there. A path names objects from a
/// root of the active scene down, "/" before each name: "/MenuCanvas/MainMenuScreen/GarageButton".
class ScriptedClicks {
 public:
  explicit ScriptedClicks(std::vector<std::string> paths) : paths_(std::move(paths)) {}

  /// Queues this frame's pointer input for the next click; call before each engine tick.
  void Drive(engine::Engine& engine);
  /// The paths not clicked yet (the first waits for its object to show), in order.
  std::vector<std::string> Pending() const {
    return {paths_.begin() + static_cast<long>(next_), paths_.end()};
  }

  /// The object at `path` in the active scene, inactive ones included; nullptr when there is none.
  static engine::GameObject* Resolve(engine::Engine& engine, const std::string& path);

 private:
  std::vector<std::string> paths_;
  size_t next_ = 0;
  bool pressed_ = false;
  engine::Vec2 pressedAt_{};
};

}  // namespace app
