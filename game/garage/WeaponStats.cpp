/*
 * Registers a gun's four battle figures under the names by which template data can set them.
 */
#include "game/garage/WeaponStats.hpp"

#include "engine/scene/TypeRegistry.hpp"

namespace game {

ENGINE_COMPONENT(WeaponStats) {
  Field("bulletSpeed", &WeaponStats::bulletSpeed);
  Field("shootingRange", &WeaponStats::shootingRange);
  Field("shootingRate", &WeaponStats::shootingRate);
  Field("damage", &WeaponStats::damage);
}

}  // namespace game
