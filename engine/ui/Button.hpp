#pragma once
#include "engine/scene/EventList.hpp"
#include "engine/ui/Selectable.hpp"

namespace engine {

/// A clickable control: a pointer press and release on it (or on a child without a press
/// handler of its own) while it is interactable invokes `onClick` in that frame.
class Button : public Selectable {
 public:
  /// Designer-bound calls from the scene file, then code listeners (AddListener).
  EventList onClick;

  /// Invokes onClick as a click would (nothing when not interactable or not active).
  void Press();

  void OnPointerClick(const PointerEvent& event) override;
  bool HandlesClick() const override { return true; }
};

}  // namespace engine
