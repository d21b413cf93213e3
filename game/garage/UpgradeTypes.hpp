#pragma once

namespace game {

/// The four kinds of gun upgrade; each has its own level (0 to 10) per gun.
enum class UpgradeTypes { Range = 0, Damage = 1, ShootingRate = 2, Recoiling = 3 };

/// The kind's enumeration name ("Range", "ShootingRate"); also the tail of its storage key.
const char* UpgradeName(UpgradeTypes type);

}  // namespace game
