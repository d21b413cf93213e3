#pragma once
#include "engine/core/Math.hpp"
#include "engine/render/Rect.hpp"

namespace engine {

class GameObject;

/// Where one UI element sits: its rect in its own layout space (reference units, before its own
/// scale) and the map from that space to screen pixels, screen = p * scale + offset. Children
/// are laid out inside `min`/`size`, so an element's scale scales its whole subtree.
struct UiFrame {
  Vec2 min{0}, size{0};
  Vec2 scale{1}, offset{0};

  /// The rect in screen pixels (a negative scale flips it, the result is still normalised).
  Rect ScreenRect() const;
  /// Screen pixels per reference unit along y; font sizes and corner radii scale with it.
  float PixelScale() const;
  /// The frame of `child` laid out inside this one: by its RectTransform, or stretched over the
  /// whole of this rect when it has none. Its Transform's local x, y is the anchored position
  /// and its local scale scales it about its pivot; rotation is not applied.
  UiFrame Child(const GameObject& child) const;
  /// Maps a screen point into this frame's layout space.
  Vec2 ToLayout(Vec2 screen) const;
};

}  // namespace engine
