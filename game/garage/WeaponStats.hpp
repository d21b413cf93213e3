#pragma once
#include "engine/core/Component.hpp"

namespace game {

/// The battle figures of one gun template, before upgrades; the battle's gun takes them when the
/// player has chosen this gun in the garage. Same meaning and units as on WeaponController.
class WeaponStats : public engine::Component {
 public:
  float bulletSpeed = 24;     // world units per second
  float shootingRange = 60;   // world units
  float shootingRate = 1.6f;  // attack animation speed
  int damage = 20;
};

}  // namespace game
