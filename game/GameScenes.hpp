#pragma once
#include <vector>

#include "engine/core/Engine.hpp"

namespace game {

/// The game's scenes in build order: the menu, where a launch starts, then the battle.
inline const std::vector<engine::SceneEntry>& BuildList() {
  static const std::vector<engine::SceneEntry> list = {{"Menu", "scenes/menu.json"},
                                                       {"Game", "scenes/game.json"}};
  return list;
}

}  // namespace game
