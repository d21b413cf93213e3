#include "engine/ui/Slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/TypeRegistry.hpp"

namespace engine {

ENGINE_COMPONENT(Slider) {
  Selectable::DescribeSelectable(*this);
  Field("minValue", &Slider::minValue);
  Field("maxValue", &Slider::maxValue);
  Field("value", &Slider::value);
  Field("wholeNumbers", &Slider::wholeNumbers);
  Field("fillRect", &Slider::fillRect);
  Field("handleRect", &Slider::handleRect);
  Field("onValueChanged", &Slider::onValueChanged);
  Method("SetValue", &Slider::SetValue);
  Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
}

float Slider::Clamp(float v) const {
  // The bounds are sorted first because std::clamp needs low <= high, and minValue may be the
  // larger one.
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  return wholeNumbers ? std::round(v) : v;
}

float Slider::NormalizedValue() const {
  if (maxValue == minValue) return 0;
  // Works for a reversed range too: from 10 to 0, value 2.5 gives -7.5 / -10 = 0.75.
  return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) {
  SetValue(minValue + (maxValue - minValue) * std::clamp(fraction, 0.0f, 1.0f));
}

void Slider::Set(float v, bool notify) {
  const float clamped = Clamp(v);
  if (clamped == value) {
    UpdateVisuals();
    return;
  }
  // Stored before the event runs, so a listener reads the new value, and one that sets the same
  // value again stops at the equality test above.
  value = clamped;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value);
}

void Slider::UpdateVisuals() {
  const float f = NormalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    fill->anchorMin.x = 0;
    fill->anchorMax.x = f;
  }
  if (RectTransform* handle = handleRect.Get()) handle->anchorMin.x = handle->anchorMax.x = f;
}

void Slider::SetFromPointer(Vec2 screen) {
  const Rect r = RectTransform::ScreenRectOf(Owner());
  if (r.width <= 0) return;
  SetNormalizedValue((screen.x - r.x) / r.width);
}

void Slider::OnPointerDown(const PointerEvent& event) {
  Selectable::OnPointerDown(event);
  if (IsInteractable()) SetFromPointer(event.position);
}

void Slider::OnDrag(const PointerEvent& event) {
  if (IsActiveAndEnabled() && IsInteractable()) SetFromPointer(event.position);
}

void Slider::UiUpdate(float unscaledSeconds) {
  // Follows direct writes of value (scene data, code) as well.
  UpdateVisuals();
  Selectable::UiUpdate(unscaledSeconds);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Brings a loaded value into range without running onValueChanged.
  value = Clamp(value);
  UpdateVisuals();
}

}  // namespace engine
