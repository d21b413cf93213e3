#pragma once

namespace game {

/// The game modes a main menu entry can store before it starts the gameplay scene. Stored only:
/// nothing in the game plays differently by mode yet.
enum class GameMode { FREE = 0, TRAFFIC = 1, MULTIPLAYER = 2 };

}  // namespace game
