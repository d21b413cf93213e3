#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/DragHandler.hpp"
#include "engine/ui/PointerDownHandler.hpp"

namespace game {

/// Turns a model about the world's vertical axis while the pointer is dragged across this
/// component's UI element: 0.2 degrees per pixel, a drag to the left turning it to the left.
class CharacterRotation : public engine::Component,
                          public engine::PointerDownHandler,
                          public engine::DragHandler {
 public:
  /// Degrees per pixel of horizontal pointer movement.
  static constexpr float kDegreesPerPixel = -0.2f;

  /// The model that turns; may be empty.
  engine::Ref<engine::GameObject> objectToRotate;

  void AssignObject(engine::GameObject& target) { objectToRotate = target; }

  void OnPointerDown(const engine::PointerEvent& event) override;
  void OnDrag(const engine::PointerEvent& event) override;

 private:
  bool isRotating = false;
  engine::Vec2 previousMousePosition{0};
};

}  // namespace game
