/*
 * Pointer clicks and calls to the method by name share one path, Press, which tests state before
 * invoking onClick.
 */
#include "engine/ui/Button.hpp"

#include "engine/scene/TypeRegistry.hpp"

namespace engine {

ENGINE_COMPONENT(Button) {
  Selectable::DescribeSelectable(*this);
  Field("onClick", &Button::onClick);
  Method("Press", &Button::Press);
}

void Button::Press() {
  if (IsActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(const PointerEvent&) { Press(); }

}  // namespace engine
