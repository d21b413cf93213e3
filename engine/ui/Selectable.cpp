#include "engine/ui/Selectable.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

ENGINE_RECORD(ColorBlock) {
  Field("normalColor", &ColorBlock::normalColor);
  Field("highlightedColor", &ColorBlock::highlightedColor);
  Field("pressedColor", &ColorBlock::pressedColor);
  Field("selectedColor", &ColorBlock::selectedColor);
  Field("disabledColor", &ColorBlock::disabledColor);
  Field("colorMultiplier", &ColorBlock::colorMultiplier);
  Field("fadeDuration", &ColorBlock::fadeDuration);
}

SelectionState Selectable::CurrentState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
  if (UiSystem::Get().SelectedObject() == &Owner()) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Color Selectable::StateColor(SelectionState s) const {
  Color c;
  switch (s) {
    case SelectionState::Normal:
      c = colors.normalColor;
      break;
    case SelectionState::Highlighted:
      c = colors.highlightedColor;
      break;
    case SelectionState::Pressed:
      c = colors.pressedColor;
      break;
    case SelectionState::Selected:
      c = colors.selectedColor;
      break;
    case SelectionState::Disabled:
      c = colors.disabledColor;
      break;
  }
  const float k = colors.colorMultiplier;
  return {c.r * k, c.g * k, c.b * k, c.a * k};
}

void Selectable::Select() { UiSystem::Get().SetSelectedObject(&Owner()); }

void Selectable::OnPointerDown(const PointerEvent&) {
  if (IsInteractable()) Select();
  // Set even when not interactable: CurrentState tests Disabled first, so the press shows only if
  // the control becomes interactable while held.
  pointerDown_ = true;
}

void Selectable::OnPointerUp(const PointerEvent&) { pointerDown_ = false; }

void Selectable::Transition(bool instant) {
  if (!targetGraphic) {
    if (Image* image = GetComponent<Image>())
      targetGraphic = image;
    else
      targetGraphic = GetComponent<Graphic>();
  }
  Graphic* graphic = targetGraphic.Get();
  // tinted_ remembers the graphic last written to, so a changed target can be noticed and the old
  // one reset.
  if (graphic != tinted_.Get()) {
    // A new target starts at the state's colour; the old one is left untinted.
    if (Graphic* old = tinted_.Get()) old->tint = Color{};
    tinted_ = graphic;
    instant = true;
  }
  const Color target = StateColor(CurrentState());
  if (instant) {
    from_ = to_ = current_ = target;
    elapsed_ = duration_ = 0;
  } else if (!(target == to_)) {
    // Compared with to_, not current_, so a running fade is not restarted each frame. A new fade
    // starts from the colour now shown, so a change halfway through does not jump.
    from_ = current_;
    to_ = target;
    elapsed_ = 0;
    duration_ = std::max(colors.fadeDuration, 0.0f);
    if (duration_ == 0) current_ = to_;
  }
  if (graphic) graphic->tint = current_;
}

void Selectable::UiUpdate(float unscaledSeconds) {
  // False when duration_ is 0, which also keeps the division below from dividing by zero. With
  // duration 0.1 and 0.025 elapsed, t is 0.25.
  if (elapsed_ < duration_) {
    elapsed_ = std::min(elapsed_ + unscaledSeconds, duration_);
    const float t = elapsed_ / duration_;
    current_ = t >= 1 ? to_
                      : Color{from_.r + (to_.r - from_.r) * t, from_.g + (to_.g - from_.g) * t,
                              from_.b + (to_.b - from_.b) * t, from_.a + (to_.a - from_.a) * t};
  }
  Transition(false);
}

void Selectable::OnEnable() {
  UiSystem::Get().Register(*this);
  Transition(true);
}

void Selectable::OnDisable() {
  UiSystem::Get().Unregister(*this);
  // Cleared so that a control disabled while pressed does not come back showing Pressed or
  // Highlighted.
  pointerInside_ = pointerDown_ = false;
}

}  // namespace engine
