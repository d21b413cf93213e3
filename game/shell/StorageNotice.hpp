#pragma once
#include "game/shell/Notice.hpp"

namespace game {

/// Tells the player, once per launch and for a few seconds, that the saved game could not be used and
/// was set aside: a Notice that shows the storage's reset notice in the Text on its own object.
/// Hidden at once when the storage opened cleanly.
class StorageNotice : public Notice {
 public:
  StorageNotice() { seconds = 8; }

 protected:
  void Start() override;
};

}  // namespace game
