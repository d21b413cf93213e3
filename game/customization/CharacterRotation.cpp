/*
 * Follows the pointer from press to drag and turns the model by the distance moved since the
 * previous event.
 */
#include "game/customization/CharacterRotation.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace game {

ENGINE_COMPONENT(CharacterRotation) { Field("objectToRotate", &CharacterRotation::objectToRotate); }

void CharacterRotation::OnPointerDown(const engine::PointerEvent& event) {
  isRotating = true;
  previousMousePosition = event.position;
}

void CharacterRotation::OnDrag(const engine::PointerEvent& event) {
  if (isRotating && objectToRotate) {
    engine::Transform& t = objectToRotate->GetTransform();
    // Moving 50 pixels to the right gives 50 * -0.2 = -10 degrees.
    const float degrees = (event.position.x - previousMousePosition.x) * kDegreesPerPixel;
    t.SetRotation(glm::angleAxis(glm::radians(degrees), engine::Vec3(0, 1, 0)) * t.Rotation());
  }
  // Updated even without a model, so one assigned in the middle of a drag does not jump.
  previousMousePosition = event.position;
}

}  // namespace game
