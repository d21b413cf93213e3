/*
 * Lays out UI rects and maps them to screen pixels. Child builds a frame from its parent's, so
 * scale and offset add up from the root down. ScreenRect applies the resulting map and ToLayout
 * inverts it.
 */
#include "engine/ui/UiFrame.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

Rect UiFrame::ScreenRect() const {
  const Vec2 a = min * scale + offset;
  const Vec2 b = (min + size) * scale + offset;
  const Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

float UiFrame::PixelScale() const { return std::abs(scale.y); }

Vec2 UiFrame::ToLayout(Vec2 screen) const {
  // An axis scaled to zero has no inverse and gives 0.
  return {scale.x != 0 ? (screen.x - offset.x) / scale.x : 0,
          scale.y != 0 ? (screen.y - offset.y) / scale.y : 0};
}

UiFrame UiFrame::Child(const GameObject& child) const {
  const Transform& t = child.GetTransform();
  const RectTransform* rt = child.GetComponent<RectTransform>();
  const Vec2 anchorMin = rt ? rt->anchorMin : Vec2(0);
  const Vec2 anchorMax = rt ? rt->anchorMax : Vec2(1);
  const Vec2 pivot = rt ? rt->pivot : Vec2(0.5f);
  const Vec2 sizeDelta = rt ? rt->sizeDelta : Vec2(0);
  const Vec2 position(t.LocalPosition().x, t.LocalPosition().y);
  const Vec2 localScale(t.LocalScale().x, t.LocalScale().y);

  const Vec2 lo = min + anchorMin * size;
  const Vec2 hi = min + anchorMax * size;
  UiFrame f;
  // A parent 200 wide with anchors 0 and 1 and sizeDelta -20 gives 180; equal anchors leave
  // sizeDelta alone.
  f.size = (hi - lo) + sizeDelta;
  const Vec2 pivotPoint = lo + (hi - lo) * pivot + position;
  f.min = pivotPoint - pivot * f.size;
  // The child's space is this space scaled about the pivot point.
  f.scale = scale * localScale;
  // Keeps the pivot point in place: at 50 with localScale 2 under an identity parent, the offset
  // is -50, and 50 * 2 - 50 = 50.
  f.offset = scale * (pivotPoint - localScale * pivotPoint) + offset;
  return f;
}

}  // namespace engine
