/*
 * Turns a camera's transform and lens fields into view and projection matrices, and combines both
 * to place points on screen. Enabling adds the camera to the RenderSystem's list, which Main
 * searches; disabling removes it. Clip settings are checked at each projection, so corrected
 * values take effect without enabling again.
 */
#include "engine/render/Camera.hpp"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace engine {

ENGINE_COMPONENT(Camera) {
  Field("fieldOfView", &Camera::fieldOfView);
  Field("nearClip", &Camera::nearClip);
  Field("farClip", &Camera::farClip);
  Field("clearColor", &Camera::clearColor);
  Field("main", &Camera::main);
}

Camera* Camera::Main() {
  for (Camera* c : Engine::Current().System<RenderSystem>().Cameras())
    if (c->main) return c;
  return nullptr;
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  // Our world is left-handed (+z forward, +x right); GL eye space looks down -z, so z flips.
  const glm::mat4 flip = glm::scale(glm::mat4(1), Vec3(1, 1, -1));
  // Read right to left: move the camera to the origin, undo its rotation (the conjugate inverts a
  // unit quaternion), then flip z. A point 5 units ahead ends at eye z = -5.
  return flip * glm::mat4_cast(glm::conjugate(t.Rotation())) * glm::translate(glm::mat4(1), -t.Position());
}

bool Camera::HasValidClip() const {
  return fieldOfView > 0 && fieldOfView < 180 && nearClip > 0 && farClip > nearClip;
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  if (!HasValidClip())
    return glm::perspective(glm::radians(60.0f), aspect > 0 ? aspect : 1.0f, 0.3f, 1000.0f);
  return glm::perspective(glm::radians(fieldOfView), aspect > 0 ? aspect : 1.0f, nearClip, farClip);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, Vec2 screen) const {
  const glm::vec4 eye = ViewMatrix() * glm::vec4(world, 1);
  const glm::vec4 clip = ProjectionMatrix(screen.y > 0 ? screen.x / screen.y : 1) * eye;
  // Here w equals the distance ahead, so it reaches 0 in the camera's own plane; the substitute
  // prevents a division by zero.
  const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
  return {(clip.x / w * 0.5f + 0.5f) * screen.x, (clip.y / w * 0.5f + 0.5f) * screen.y, -eye.z};
}

float Camera::PixelsPerUnitAt(float depth, float screenHeight) const {
  // With 60 degrees, depth 10 and height 1080, halfHeight is about 5.77 units, giving about 93.5
  // pixels per unit.
  const float halfHeight = depth * std::tan(glm::radians(fieldOfView) * 0.5f);
  return halfHeight > 0 ? screenHeight * 0.5f / halfHeight : 0;
}

void Camera::OnEnable() {
  if (!HasValidClip())
    Log::Error("Camera on \"" + Owner().Name() +
               "\": needs 0 < fieldOfView < 180 and 0 < nearClip < farClip; drawing with 60, 0.3, 1000");
  Engine::Current().System<RenderSystem>().Add(*this);
}
void Camera::OnDisable() { Engine::Current().System<RenderSystem>().Remove(*this); }

}  // namespace engine
