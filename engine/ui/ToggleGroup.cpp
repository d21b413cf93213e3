/*
 * Keeps the list of registered toggles and turns the others off when one goes on. Changes go
 * through the toggles' own setters, so graphics and listeners follow, and those setters call
 * ActiveToggles to see whether the last one may go off. Start settles the state the scene began
 * with.
 */
#include "engine/ui/ToggleGroup.hpp"

#include <algorithm>

#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/Toggle.hpp"

namespace engine {

ENGINE_COMPONENT(ToggleGroup) {
  Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
  Method("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff);
}

void ToggleGroup::Register(Toggle& toggle) {
  for (const Ref<Toggle>& t : toggles_)
    if (t.Get() == &toggle) return;
  toggles_.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
  // Entries whose toggle no longer exists are dropped along the way.
  std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.Get() == &toggle; });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (const Ref<Toggle>& t : toggles_)
    if (t && t->IsActiveAndEnabled() && t->isOn) on.push_back(t.Get());
  return on;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify) {
  // Copied: a listener may move toggles between groups.
  const std::vector<Ref<Toggle>> members = toggles_;
  for (const Ref<Toggle>& t : members) {
    // This cannot loop back: turning a toggle off does not call NotifyToggleOn.
    if (!t || t.Get() == &on || !t->isOn) continue;
    if (notify)
      t->SetIsOn(false);
    else
      t->SetIsOnWithoutNotify(false);
  }
}

void ToggleGroup::SetAllTogglesOff() {
  const bool allowed = allowSwitchOff;
  // Lifted during the loop, because otherwise the last toggle on would refuse to go off.
  allowSwitchOff = true;
  const std::vector<Ref<Toggle>> members = toggles_;
  for (const Ref<Toggle>& t : members)
    if (t) t->SetIsOn(false);
  allowSwitchOff = allowed;
}

void ToggleGroup::Start() {
  const std::vector<Toggle*> on = ActiveToggles();
  if (on.size() > 1) {
    NotifyToggleOn(*on.front(), true);
  } else if (on.empty() && !allowSwitchOff) {
    for (const Ref<Toggle>& t : toggles_)
      if (t && t->IsActiveAndEnabled()) {
        t->SetIsOn(true);
        break;
      }
  }
}

}  // namespace engine
