#pragma once
#include "engine/ui/PointerEvent.hpp"

namespace engine {

/// Mix into a Component to hear drags that start on the UI: the first object, from the raycast
/// target hit at the press up through its ancestors, with an enabled DragHandler receives
/// OnBeginDrag once the pointer has moved past the UiSystem's drag threshold, then OnDrag on
/// every frame the pointer moves (event.delta = pixels since the last one, the first call
/// included), and OnEndDrag when the pointer is released.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(const PointerEvent& /*event*/) {}
  virtual void OnDrag(const PointerEvent& event) = 0;
  virtual void OnEndDrag(const PointerEvent& /*event*/) {}
  /// False starts the drag on the first movement (sliders follow the pointer at once).
  virtual bool UseDragThreshold() const { return true; }
};

}  // namespace engine
