#pragma once
#include <cstddef>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/ColorBlock.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/PointerDownHandler.hpp"

namespace engine {

/// The state a control shows, in the order they win: Disabled (not interactable), Pressed
/// (pointer down on it and still over it), Selected (the UiSystem's selected object),
/// Highlighted (pointer over it or its children), Normal.
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

/// The base of the UI controls (Button, Toggle, Slider, Dropdown): interactable flag, state and
/// the colour tint of its target graphic. A press on an interactable control makes it the
/// UiSystem's selected object.
class Selectable : public Component, public PointerDownHandler {
 public:
  bool interactable = true;
  ColorBlock colors;
  /// The graphic tinted by the state; when empty, the Image (else any Graphic) on the same object.
  Ref<Graphic> targetGraphic;

  bool IsInteractable() const { return interactable; }
  void SetInteractable(bool value) { interactable = value; }
  SelectionState CurrentState() const;
  /// Makes this control the UiSystem's selected object.
  void Select();

  // Called by the UiSystem -------------------------------------------------------------------
  void OnPointerDown(const PointerEvent& event) override;
  virtual void OnPointerUp(const PointerEvent& event);
  /// A press and release on this control's object; only controls that HandlesClick get it.
  virtual void OnPointerClick(const PointerEvent& /*event*/) {}
  virtual bool HandlesClick() const { return false; }
  void SetPointerInside(bool inside) { pointerInside_ = inside; }
  bool IsPointerDown() const { return pointerDown_; }
  /// Once per frame at the UI step: follows the state with the tint, fading over unscaled time.
  virtual void UiUpdate(float unscaledSeconds);

  void OnEnable() override;
  void OnDisable() override;

  /// Registers the fields every control shares; call first in a control's ENGINE_COMPONENT block
  /// (`b` is that block's type builder).
  template <class Builder>
  static void DescribeSelectable(Builder& b) {
    b.Field("interactable", &Selectable::interactable);
    b.Field("colors", &Selectable::colors);
    b.Field("targetGraphic", &Selectable::targetGraphic);
    b.Method("SetInteractable", &Selectable::SetInteractable);
    b.Method("Select", &Selectable::Select);
  }

 private:
  friend class UiSystem;
  static constexpr std::size_t kUnlisted = static_cast<std::size_t>(-1);

  Color StateColor(SelectionState s) const;
  void Transition(bool instant);

  Ref<Graphic> tinted_;  // the graphic that carries this control's tint
  Color from_, to_, current_;
  float elapsed_ = 0, duration_ = 0;
  bool pointerInside_ = false, pointerDown_ = false;
  std::size_t uiSlot_ = kUnlisted;  // place in the UI system's list while enabled
};

}  // namespace engine
