#pragma once
#include "engine/ui/PointerEvent.hpp"

namespace engine {

/// Mix into a Component to hear the mouse wheel over the UI: in a frame in which the wheel
/// turned, the first object, from the raycast target under the pointer up through its
/// ancestors, with an enabled ScrollHandler receives OnScroll with event.scrollDelta.
class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  virtual void OnScroll(const PointerEvent& event) = 0;
};

}  // namespace engine
