#pragma once
#include <glm/mat4x4.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

/// A perspective view from its object: looking along the transform's forward (+z), up along its
/// up, +x to the right on screen. Scale on the transform is ignored.
class Camera : public Component {
 public:
  /// Vertical field of view in degrees.
  float fieldOfView = 60;
  /// Distances of the clipping planes in world units, 0 < nearClip < farClip.
  float nearClip = 0.3f;
  float farClip = 1000;
  /// The background where the scene has no SceneLighting (whose sky is drawn otherwise).
  Color clearColor{0.19f, 0.30f, 0.47f, 1};
  /// Candidates for Camera::Main().
  bool main = true;

  /// The first enabled camera marked `main` (in the order cameras were enabled), or nullptr.
  static Camera* Main();

  /// World to OpenGL eye space (right-handed, looking down -z).
  glm::mat4 ViewMatrix() const;
  /// 0 < fieldOfView < 180 and 0 < nearClip < farClip; otherwise the camera logs an error when
  /// enabled and projects with 60 degrees, 0.3 and 1000.
  bool HasValidClip() const;
  /// OpenGL clip space for a drawable of `aspect` = width / height.
  glm::mat4 ProjectionMatrix(float aspect) const;
  /// Where `world` appears on a screen of `screen` pixels: x, y in pixels from the bottom-left
  /// corner, z the distance in front of the camera along its forward in world units. x and y
  /// mean nothing when z <= 0 (the point is behind the camera).
  Vec3 WorldToScreenPoint(Vec3 world, Vec2 screen) const;
  /// Pixels per world unit at distance `depth` in front of the camera on a screen `screenHeight`
  /// pixels tall.
  float PixelsPerUnitAt(float depth, float screenHeight) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
