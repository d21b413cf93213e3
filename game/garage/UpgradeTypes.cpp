/*
 * Registers the upgrade kinds for data and spells them in code. The spellings end up in storage
 * keys, so changing one orphans stored levels.
 */
#include "game/garage/UpgradeTypes.hpp"

#include "engine/scene/TypeRegistry.hpp"

namespace game {

ENGINE_ENUM(UpgradeTypes, {"Range", 0}, {"Damage", 1}, {"ShootingRate", 2}, {"Recoiling", 3});

const char* UpgradeName(UpgradeTypes type) {
  switch (type) {
    case UpgradeTypes::Range:
      return "Range";
    case UpgradeTypes::Damage:
      return "Damage";
    case UpgradeTypes::ShootingRate:
      return "ShootingRate";
    case UpgradeTypes::Recoiling:
      return "Recoiling";
  }
  // Reached only by a number outside the four kinds.
  return "";
}

}  // namespace game
