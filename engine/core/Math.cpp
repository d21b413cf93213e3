#include "engine/core/Math.hpp"

namespace engine {

Quat QuatFromEuler(Vec3 degrees) {
  const Vec3 r = glm::radians(degrees);
  // Yaw about y, then pitch about x, then roll about z, as a scene editor shows them.
  return glm::angleAxis(r.y, Vec3(0, 1, 0)) * glm::angleAxis(r.x, Vec3(1, 0, 0)) *
         glm::angleAxis(r.z, Vec3(0, 0, 1));
}

}  // namespace engine
