/*
 * Turns each call of Shoot into one bullet at the muzzle, handed the gun's speed and range and the
 * gun itself, with a sound if one is set.
 */
#include "game/battle/WeaponController.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/scene/Prefab.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "game/battle/BulletController.hpp"

namespace game {

ENGINE_COMPONENT(WeaponController) {
  Field("bulletPrefab", &WeaponController::bulletPrefab);
  // The same figures as a garage gun's, with the same rules: a gun that cannot hurt leaves a
  // mission that cannot be won.
  Field("bulletSpeed", &WeaponController::bulletSpeed).Above(0);
  Field("shootingRange", &WeaponController::shootingRange).Above(0);
  Field("shootingRate", &WeaponController::shootingRate).Above(0);
  Field("damage", &WeaponController::damage).Min(1);
  Field("bulletSpawnPoint", &WeaponController::bulletSpawnPoint);
  Field("bulletFireSound", &WeaponController::bulletFireSound);
  Method("Shoot", &WeaponController::Shoot);
}

void WeaponController::Start() {
  playerAnimator = GetComponent<engine::Animator>();
  // Written once, so a shootingRate changed later does not reach the animator from here.
  if (engine::Animator* a = playerAnimator.Get()) a->SetFloat("AttackSpeed", shootingRate);
}

void WeaponController::Shoot() {
  engine::Transform* muzzle = bulletSpawnPoint.Get();
  // Without a prefab or a muzzle the whole shot is dropped, sound included.
  if (!bulletPrefab || !muzzle) return;
  engine::GameObject& bullet = engine::Instantiate(*bulletPrefab, muzzle->Position(), engine::QuatIdentity());
  // A prefab lacking this component still appears and sounds, but receives no speed or range from
  // the gun.
  if (BulletController* b = bullet.GetComponent<BulletController>())
    b->InitializeBullet(bulletSpeed, shootingRange, this);
  if (bulletFireSound) engine::Audio::PlayClipAtPoint(bulletFireSound, GetTransform().Position());
}

}  // namespace game
