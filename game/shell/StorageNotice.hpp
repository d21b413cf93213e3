#pragma once
#include <string>

#include "engine/core/Component.hpp"

namespace game {

/// Tells the player, once per launch and for a few seconds, that the saved game could not be used and
/// was set aside: shows the storage's reset notice in the Text on its own object, then hides the
/// object. Hidden at once when the storage opened cleanly.
class StorageNotice : public engine::Component {
 public:
  /// Seconds (real time) the notice stays on screen.
  float seconds = 8;

  void Start() override;
  void Update() override;

 private:
  float shownFor_ = 0;
};

}  // namespace game
