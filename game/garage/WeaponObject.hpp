#pragma once
#include <memory>
#include <optional>
#include <string>

#include "game/persistence/Currencies.hpp"

namespace engine {
class Prefab;
class Sprite;
}  // namespace engine

namespace game {

class Weapon;

/// One entry of the garage's catalogue, built from a gun template at run time. The lock state
/// is not kept here: it is read from the preference store every time.
class WeaponObject {
 public:
  /// The template's Weapon details (read from the template, not a live component).
  std::shared_ptr<const Weapon> UpgradesComponent;
  std::string ID;  // the template's object name
  std::string Name;
  std::shared_ptr<engine::Sprite> Thumbnail;
  std::shared_ptr<engine::Prefab> WeaponGameObject;
  int Price = 0;
  Currencies PriceType = Currencies::Money;
  bool DefaultLockStatus = true;  // lock state while nothing is stored

  /// The entry for a gun template; empty when the template's root has no Weapon component.
  static std::optional<WeaponObject> FromTemplate(const std::shared_ptr<engine::Prefab>& prefab);

  /// The stored flag under the lock key, DefaultLockStatus when absent (or unreadable).
  bool IsLocked() const;
  /// Buys the gun when the balance of PriceType covers Price: pays and stores "false" under the
  /// lock key, both in one group of writes, and yields true. Otherwise changes nothing and yields
  /// false.
  bool Purchase() const;
  /// Stores `status` as the gun's lock flag.
  void ChangeLock(bool status) const;

 private:
  std::string PREFS_ID() const;
};

}  // namespace game
