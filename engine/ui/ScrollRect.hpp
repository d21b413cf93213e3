#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/DragHandler.hpp"
#include "engine/ui/ScrollHandler.hpp"

namespace engine {

class RectTransform;

/// A vertical scroll view: the object's rect is a window onto `content`, a child laid out from
/// the window's top (anchored to the top edge, pivot at its top), which a drag (finger or mouse)
/// or the mouse wheel moves up and down, never past its first or last line. The content is as
/// tall as its own rect or, when it carries a Text, as that text needs at the content's width,
/// so a document of any length scrolls to its end. Needs a raycast target on its object (or
/// below it) to be dragged; a RectMask on the same object cuts the content to the window.
class ScrollRect : public Component, public DragHandler, public ScrollHandler {
 public:
  /// The moving child; without one nothing scrolls.
  Ref<RectTransform> content;
  /// Reference units moved per wheel notch.
  float scrollSensitivity = 90;

  /// How far the content is moved up from its top position, in reference units: 0 shows its
  /// top, MaxOffset() its end. Read from the content's anchored position.
  float Offset() const;
  /// Moves the content, kept within 0..MaxOffset().
  void SetOffset(float offset);
  /// The content's height beyond the window's, in reference units; 0 when it all fits.
  float MaxOffset() const;

  void OnDrag(const PointerEvent& event) override;
  void OnScroll(const PointerEvent& event) override;
};

}  // namespace engine
