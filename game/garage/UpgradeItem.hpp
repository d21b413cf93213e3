#pragma once
#include <memory>
#include <string>

#include "engine/core/Event.hpp"
#include "game/garage/UpgradeTypes.hpp"
#include "game/persistence/Currencies.hpp"

namespace game {

class Weapon;
struct UpgradeItem;

/// Upgrade results: (isOkay, reason, the entry). Reasons: "SUCCESS", "start", "{currency} Not
/// Enough For This Upgrade!", "{kind} Reached to Max Level!", "object not found!".
using UpgradeCallBackList = engine::Event<bool, const std::string&, UpgradeItem&>;

/// The price rules of one upgrade kind, shared by every gun; levels are stored per gun.
struct UpgradeItem {
  std::string id = "UpgradeItem";  // label in the designer's list; never read during play
  UpgradeTypes TypeOfUpgrade = UpgradeTypes::Range;
  int PricePerUpgrade = 1000;
  int PercentageOnLevels = 20;  // percent of the base price added per level
  int ExtraChargePerLevel = 100;
  Currencies CurrencyUsed = Currencies::Money;
  /// The details of the gun the garage shows, set by the garage; null while no model is shown.
  std::shared_ptr<const Weapon> weapon;

  /// Highest level; the same for every entry.
  static constexpr int MaxUpgradeLevel = 10;

  /// The stored level for the shown gun and this kind, 0 when absent.
  int CurrentLevel() const;
  bool CanUpgrade() const { return CurrentLevel() < MaxUpgradeLevel; }
  /// Price of the next level.
  int UpgradePrice() const;
  /// Tries to buy one level and reports the outcome to `callback` (may be null: no report).
  void Upgrade(UpgradeCallBackList* callback);

  /// The stored level's key for a gun id (ModelName upper-cased) and kind: "GLOK_ShootingRate".
  static std::string UpgradeKey(const std::string& gunId, UpgradeTypes type);
  /// The price rule on its own: base + extra × n + percent × (base × n ÷ 100), n = level or 1.
  static int PriceAt(int pricePerUpgrade, int percentageOnLevels, int extraChargePerLevel, int level);

 private:
  std::string UpgradeKey() const;
};

}  // namespace game
