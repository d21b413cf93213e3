/*
 * Turns drags and wheel notches into a new content offset, which SetOffset limits to the
 * scrollable range. The offset is stored only as the content's anchored y, so anything else that
 * moves the content also scrolls it. The limit is measured again on each positive SetOffset, so it
 * follows changes of text or size.
 */
#include "engine/ui/ScrollRect.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace engine {

ENGINE_COMPONENT(ScrollRect) {
  Field("content", &ScrollRect::content);
  Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
  Method("SetOffset", &ScrollRect::SetOffset);
}

float ScrollRect::Offset() const { return content ? content->AnchoredPosition().y : 0; }

void ScrollRect::SetOffset(float offset) {
  RectTransform* c = content.Get();
  if (!c) return;
  const Vec2 p = c->AnchoredPosition();
  // NaN (a broken drag) reads as the top.
  c->SetAnchoredPosition({p.x, offset > 0 ? std::min(offset, MaxOffset()) : 0.0f});
}

float ScrollRect::MaxOffset() const {
  const RectTransform* c = content.Get();
  if (!c) return 0;
  const UiFrame view = RectTransform::FrameOf(Owner());
  const UiFrame inner = RectTransform::FrameOf(c->Owner());
  const float pixels = inner.PixelScale();
  if (pixels <= 0) return 0;
  float height = inner.size.y;
  if (const Text* text = c->Owner().GetComponent<Text>()) {
    const Rect r = inner.ScreenRect();
    // The text is measured in pixels at its on-screen font size, then divided back into layout
    // units to compare with inner.size.y.
    height = std::max(height, text->PreferredHeight(r.width, text->fontSize * pixels) / pixels);
  }
  // Both heights in the window's layout units (the content's scale is the window's here).
  return std::max(0.0f, height - view.size.y);
}

void ScrollRect::OnDrag(const PointerEvent& event) {
  const float pixels = RectTransform::FrameOf(Owner()).PixelScale();
  // Dragging up gives a positive delta and raises the offset, so the content follows the pointer.
  if (pixels > 0) SetOffset(Offset() + event.delta.y / pixels);
}

void ScrollRect::OnScroll(const PointerEvent& event) {
  SetOffset(Offset() - event.scrollDelta.y * scrollSensitivity);
}

}  // namespace engine
