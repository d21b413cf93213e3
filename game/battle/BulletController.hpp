#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class WeaponController;

/// A bullet: flies along its own forward axis and removes itself once it has flown its range.
/// Hits are applied by the enemy it touches.
class BulletController : public engine::Component {
 public:
  float bulletSpeed = 10;   // world units per second
  float maxDistance = 100;  // world units
  float distanceTraveled = 0;
  engine::Vec3 initialPosition{0};
  engine::Ref<WeaponController> weaponController;  // the gun that fired it: source of the damage

  void InitializeBullet(float speed, float distance, WeaponController* weapon);

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
