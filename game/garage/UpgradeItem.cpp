#include "game/garage/UpgradeItem.hpp"

#include <cstdint>

#include "engine/scene/TypeRegistry.hpp"
#include "game/garage/Weapon.hpp"
#include "game/persistence/CurrencyManagement.hpp"
#include "game/persistence/PrefsStore.hpp"

namespace game {

ENGINE_RECORD(UpgradeItem) {
  Field("id", &UpgradeItem::id);
  Field("TypeOfUpgrade", &UpgradeItem::TypeOfUpgrade);
  Field("PricePerUpgrade", &UpgradeItem::PricePerUpgrade);
  Field("PercentageOnLevels", &UpgradeItem::PercentageOnLevels);
  Field("ExtraChargePerLevel", &UpgradeItem::ExtraChargePerLevel);
  Field("CurrencyUsed", &UpgradeItem::CurrencyUsed);
}

namespace {
int Wrap(std::int64_t v) { return static_cast<int>(static_cast<std::uint32_t>(v)); }
}  // namespace

std::string UpgradeItem::UpgradeKey(const std::string& gunId, UpgradeTypes type) {
  std::string kind = UpgradeName(type);
  std::erase(kind, '_');
  return gunId + "_" + kind;
}

std::string UpgradeItem::UpgradeKey() const { return UpgradeKey(weapon ? weapon->ID() : "", TypeOfUpgrade); }

int UpgradeItem::CurrentLevel() const { return PrefsStore::GetInt(UpgradeKey(), 0, 0, MaxUpgradeLevel); }

int UpgradeItem::PriceAt(int base, int percent, int extra, int level) {
  const std::int64_t n = level == 0 ? 1 : level;
  // The designer's figures are 32-bit and so is the price: huge figures wrap rather than trap.
  const int share = Wrap(static_cast<std::int64_t>(base) * n) / 100;
  return Wrap(base + extra * n + static_cast<std::int64_t>(percent) * share);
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
