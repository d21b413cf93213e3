#pragma once
#include "engine/core/Ref.hpp"
#include "engine/ui/DragHandler.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/ValueChangedEvent.hpp"

namespace engine {

/// A horizontal value control, minimum at the left. Pressing or dragging on the slider's own
/// rect sets the value from the pointer's x; the fill rect's anchorMax.x and the handle's x
/// anchors follow the value as a fraction of the range.
class Slider : public Selectable, public DragHandler {
 public:
  float minValue = 0;
  float maxValue = 1;
  /// The value; read freely, change it with SetValue or SetValueWithoutNotify.
  float value = 0;
  /// Rounds the value to whole numbers.
  bool wholeNumbers = false;
  /// Its anchorMin.x is set to 0 and anchorMax.x to the value's fraction; may be empty.
  Ref<RectTransform> fillRect;
  /// Both its x anchors are set to the value's fraction; may be empty.
  Ref<RectTransform> handleRect;
  /// Runs when the value changes through SetValue or the pointer, with the new value.
  ValueChangedEvent<float> onValueChanged;

  float Value() const { return value; }
  /// Clamps (and rounds, with wholeNumbers) and notifies onValueChanged when the value changed.
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  /// The value as a fraction 0..1 of the range (0 for an empty range).
  float NormalizedValue() const;
  void SetNormalizedValue(float fraction);

  void OnPointerDown(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  bool UseDragThreshold() const override { return false; }
  void UiUpdate(float unscaledSeconds) override;
  void OnEnable() override;

 private:
  float Clamp(float v) const;
  void Set(float v, bool notify);
  void SetFromPointer(Vec2 screen);
  void UpdateVisuals();
};

}  // namespace engine
