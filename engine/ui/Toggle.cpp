/*
 * Keeps an on/off state, its graphic and an optional group in step. Clicks and SetIsOn both end in
 * Set, which may refuse the change, then updates the graphic, the group and finally the listeners.
 * Registration lasts while the toggle is enabled, and joined_ remembers the group it went to,
 * because the public group field can be rewritten meanwhile.
 */
#include "engine/ui/Toggle.hpp"

#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/ToggleGroup.hpp"

namespace engine {

ENGINE_COMPONENT(Toggle) {
  Selectable::DescribeSelectable(*this);
  Field("isOn", &Toggle::isOn);
  Field("graphic", &Toggle::graphic);
  Field("group", &Toggle::group);
  Field("onValueChanged", &Toggle::onValueChanged);
  Method("SetIsOn", &Toggle::SetIsOn);
  Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}

void Toggle::Set(bool value, bool notify) {
  if (value == isOn) return;
  ToggleGroup* g = group.Get();
  const bool inGroup = g && g->IsActiveAndEnabled() && IsActiveAndEnabled();
  // Switching off is refused when this is the group's only active toggle: otherOn stays false and
  // isOn keeps its value.
  if (inGroup && !value && !g->allowSwitchOff) {
    bool otherOn = false;
    for (Toggle* t : g->ActiveToggles()) otherOn = otherOn || t != this;
    if (!otherOn) return;
  }
  isOn = value;
  ShowGraphic();
  if (inGroup && value) g->NotifyToggleOn(*this, notify);
  if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
  group = newGroup;
  // While disabled only the field changes; OnEnable registers with whatever group is set by then.
  if (!IsActiveAndEnabled()) return;
  if (ToggleGroup* old = joined_.Get()) old->Unregister(*this);
  joined_ = newGroup;
  if (newGroup) {
    newGroup->Register(*this);
    if (isOn && newGroup->IsActiveAndEnabled()) newGroup->NotifyToggleOn(*this, true);
  }
}

void Toggle::ShowGraphic() {
  if (Image* g = graphic.Get()) g->SetEnabled(isOn);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn);
}

void Toggle::UiUpdate(float unscaledSeconds) {
  // Follows direct writes of isOn (scene data, code) as well.
  ShowGraphic();
  Selectable::UiUpdate(unscaledSeconds);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group.Get()) {
    joined_ = g;
    g->Register(*this);
  }
  ShowGraphic();
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = joined_.Get()) g->Unregister(*this);
  joined_ = nullptr;
  Selectable::OnDisable();
}

}  // namespace engine
