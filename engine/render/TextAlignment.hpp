#pragma once

namespace engine {

/// Where text sits: in a UI rect, or around a 3D label's point; vertically, then horizontally.
enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

}  // namespace engine
