#pragma once
// Plain value types shared by the engine and the game: glm vectors and quaternions, and a colour.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

/// A colour as four floats from 0 to 1, in the order r, g, b, a.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

/// The identity rotation.
inline Quat QuatIdentity() { return Quat(1, 0, 0, 0); }

/// Rotation from Euler angles in degrees, applied z, then x, then y (yaw last).
Quat QuatFromEuler(Vec3 degrees);

}  // namespace engine
