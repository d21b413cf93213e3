#include "game/garage/UpgradeItem.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/scene/TypeRegistry.hpp"
#include "game/garage/Weapon.hpp"
#include "game/persistence/CurrencyManagement.hpp"
#include "game/persistence/PrefsStore.hpp"

namespace game {

namespace {
// The price rule without rounding to 32 bits; each figure is 32-bit, so it cannot overflow here.
std::int64_t ExactPrice(int base, int percent, int extra, int level) {
  const std::int64_t n = level == 0 ? 1 : level;
  const std::int64_t share = static_cast<std::int64_t>(base) * n / 100;
  return base + extra * n + percent * share;
}

std::int64_t DearestLevel(const UpgradeItem& u) {
  return ExactPrice(u.PricePerUpgrade, u.PercentageOnLevels, u.ExtraChargePerLevel,
                    UpgradeItem::MaxUpgradeLevel - 1);
}
}  // namespace

ENGINE_RECORD(UpgradeItem) {
  Field("id", &UpgradeItem::id);
  Field("TypeOfUpgrade", &UpgradeItem::TypeOfUpgrade);
  // A negative figure could make a level pay the player; and the price grows with the level, so
  // the last level's price must still fit a balance.
  Field("PricePerUpgrade", &UpgradeItem::PricePerUpgrade)
      .Min(0)
      .Rule([](const UpgradeItem& u) { return DearestLevel(u) <= std::numeric_limits<int>::max(); },
            "with these figures the last level would cost more than a balance can hold (" +
                std::to_string(std::numeric_limits<int>::max()) + ")");
  Field("PercentageOnLevels", &UpgradeItem::PercentageOnLevels).Min(0);
  Field("ExtraChargePerLevel", &UpgradeItem::ExtraChargePerLevel).Min(0);
  Field("CurrencyUsed", &UpgradeItem::CurrencyUsed);
}

std::string UpgradeItem::UpgradeKey(const std::string& gunId, UpgradeTypes type) {
  std::string kind = UpgradeName(type);
  std::erase(kind, '_');
  return gunId + "_" + kind;
}

std::string UpgradeItem::UpgradeKey() const { return UpgradeKey(weapon ? weapon->ID() : "", TypeOfUpgrade); }

int UpgradeItem::CurrentLevel() const { return PrefsStore::GetInt(UpgradeKey(), 0, 0, MaxUpgradeLevel); }

int UpgradeItem::PriceAt(int base, int percent, int extra, int level) {
  // Loaded figures always fit; figures set in code beyond that ask a price no balance reaches.
  return static_cast<int>(
      std::clamp<std::int64_t>(ExactPrice(base, percent, extra, level), 0, std::numeric_limits<int>::max()));
}

int UpgradeItem::UpgradePrice() const {
  return PriceAt(PricePerUpgrade, PercentageOnLevels, ExtraChargePerLevel, CurrentLevel());
}

void UpgradeItem::Upgrade(UpgradeCallBackList* callback) {
  auto report = [&](bool ok, const std::string& reason) {
    if (callback) callback->Invoke(ok, reason, *this);
  };
  const int level = CurrentLevel();
  if (level < MaxUpgradeLevel) {
    if (!CurrencyManagement::Purchase(CurrencyUsed, UpgradePrice(),
                                      [&] { PrefsStore::SetInt(UpgradeKey(), level + 1); })) {
      report(false, std::string(CurrencyManagement::Name(CurrencyUsed)) + " Not Enough For This Upgrade!");
      return;
    }
    report(true, "SUCCESS");
    return;
  }
  report(false,
         weapon ? std::string(UpgradeName(TypeOfUpgrade)) + " Reached to Max Level!" : "object not found!");
}

}  // namespace game
