#pragma once
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Animator;
struct AudioClip;
class Prefab;
}  // namespace engine

namespace game {

/// The character's gun. It has no timer: the attack animation calls Shoot once per shot, and
/// the gun sets that animation's speed ("AttackSpeed") on its first frame.
class WeaponController : public engine::Component {
 public:
  std::shared_ptr<engine::Prefab> bulletPrefab;  // carries a BulletController
  float bulletSpeed = 10;                        // world units per second
  float shootingRange = 100;                     // world units
  float shootingRate = 1;                        // attack animation speed
  int damage = 10;
  engine::Ref<engine::Transform> bulletSpawnPoint;
  std::shared_ptr<engine::AudioClip> bulletFireSound;  // optional
  engine::Ref<engine::Animator> playerAnimator;

  /// Fires one bullet from the muzzle along the world's forward axis.
  void Shoot();

 protected:
  void Start() override;
};

}  // namespace game
