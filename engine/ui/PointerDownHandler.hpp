#pragma once
#include "engine/ui/PointerEvent.hpp"

namespace engine {

/// Mix into a Component to hear the pointer going down on the UI: the UiSystem calls
/// OnPointerDown on every enabled handler of the first object, from the hit raycast target up
/// through its ancestors, that carries one. That object then owns the press: a button above it
/// is not clicked.
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEvent& event) = 0;
};

}  // namespace engine
