#pragma once
#include "engine/core/Ref.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/ValueChangedEvent.hpp"

namespace engine {

class ToggleGroup;

/// An on/off control: a click flips `isOn`. While on, `graphic` (a check mark) is enabled;
/// while off it is disabled. In a ToggleGroup, turning one on turns the others off.
class Toggle : public Selectable {
 public:
  /// The state; read freely, change it with SetIsOn or SetIsOnWithoutNotify.
  bool isOn = true;
  /// Shown while on; may be empty.
  Ref<Image> graphic;
  /// Optional group in which at most one toggle is on.
  Ref<ToggleGroup> group;
  /// Runs when isOn changes through SetIsOn or a click, with the new value.
  ValueChangedEvent<bool> onValueChanged;

  /// Changes the state and notifies onValueChanged when it changed. In a group that does not
  /// allow switching off, the last toggle that is on stays on.
  void SetIsOn(bool value) { Set(value, true); }
  /// The same without notifying listeners (neither this toggle's nor those of the group members
  /// it turns off).
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }
  /// Moves the toggle to another group (or none).
  void SetGroup(ToggleGroup* newGroup);

  void OnPointerClick(const PointerEvent& event) override;
  bool HandlesClick() const override { return true; }
  void UiUpdate(float unscaledSeconds) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(bool value, bool notify);
  void ShowGraphic();
  Ref<ToggleGroup> joined_;  // the group this toggle is registered with
};

}  // namespace engine
