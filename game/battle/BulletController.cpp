/*
 * Moves a bullet each frame and destroys its object once it is maxDistance or more from where it
 * started.
 */
#include "game/battle/BulletController.hpp"

#include <glm/geometric.hpp>

#include "engine/core/Engine.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "game/battle/WeaponController.hpp"

namespace game {

ENGINE_COMPONENT(BulletController) {
  Field("bulletSpeed", &BulletController::bulletSpeed).Min(0);
  Field("maxDistance", &BulletController::maxDistance).Min(0);
}

void BulletController::InitializeBullet(float speed, float distance, WeaponController* weapon) {
  bulletSpeed = speed;
  maxDistance = distance;
  weaponController = weapon;
}

void BulletController::Start() { initialPosition = GetTransform().Position(); }

void BulletController::Update() {
  GetTransform().Translate({0, 0, bulletSpeed * engine::Time::DeltaTime()});
  distanceTraveled = glm::distance(initialPosition, GetTransform().Position());
  // Tested after the move, so the last step may overshoot: at speed 10 and a 0.02 s frame, by less
  // than 0.2 units.
  if (distanceTraveled >= maxDistance) engine::Destroy(Owner());
}

}  // namespace game
