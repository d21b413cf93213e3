#pragma once
#include "engine/core/Math.hpp"

namespace engine {

/// The tints a control shows on its target graphic per state, multiplied by `colorMultiplier`
/// and faded over `fadeDuration` seconds of unscaled time (menus work while the game is paused).
struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
  Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
  Color selectedColor{0.9608f, 0.9608f, 0.9608f, 1};
  Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
};

}  // namespace engine
