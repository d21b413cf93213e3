#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Rect.hpp"
#include "engine/ui/UiFrame.hpp"

namespace engine {

/// Layout of a UI element inside its parent's rect, in reference units (1920 x 1080 canvas).
/// The anchored position is the object's Transform local position (x, y): the offset of the
/// pivot from the anchor point lerp(anchorMin, anchorMax, pivot). A position tween on the
/// Transform therefore moves the element; the local scale scales it about its pivot.
/// Elements under a canvas without a RectTransform stretch over their parent's rect
/// (anchors 0..1, size delta 0), offset by their local position.
class RectTransform : public Component {
 public:
  /// Fractions (0..1) of the parent's rect where the element's corners are anchored.
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  /// Point of the element's own rect (0..1) that the position and the scale refer to.
  Vec2 pivot{0.5f, 0.5f};
  /// Size minus the anchored span, in reference units (the size itself for point anchors).
  Vec2 sizeDelta{100, 100};

  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 position);
  /// The rect in screen pixels, computed now from the parent chain up to the canvas.
  Rect ScreenRect() const;

  /// The frame of any object: from its outermost canvas down through its ancestors. An object
  /// outside every canvas is laid out against the whole screen at one pixel per unit.
  static UiFrame FrameOf(const GameObject& object);
  static Rect ScreenRectOf(const GameObject& object) { return FrameOf(object).ScreenRect(); }
};

}  // namespace engine
