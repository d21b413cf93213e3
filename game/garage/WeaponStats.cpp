#include "game/garage/WeaponStats.hpp"

#include "engine/scene/TypeRegistry.hpp"

namespace game {

ENGINE_COMPONENT(WeaponStats) {
  // A gun that cannot hurt (no damage, a bullet that stands still or vanishes at the muzzle, an
  // attack that never plays) leaves a mission that cannot be won.
  Field("bulletSpeed", &WeaponStats::bulletSpeed).Above(0);
  Field("shootingRange", &WeaponStats::shootingRange).Above(0);
  Field("shootingRate", &WeaponStats::shootingRate).Above(0);
  Field("damage", &WeaponStats::damage).Min(1);
}

}  // namespace game
