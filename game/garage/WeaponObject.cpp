/*
 * Turns a gun template into a catalogue entry and keeps its lock flag in the preference store
 * under the upper-cased ModelName. Copies of an entry therefore agree on the lock state, and a
 * purchase shows up at the next IsLocked call.
 */
#include "game/garage/WeaponObject.hpp"

#include "engine/scene/Prefab.hpp"
#include "game/garage/TemplateFields.hpp"
#include "game/garage/Weapon.hpp"
#include "game/persistence/CurrencyManagement.hpp"
#include "game/persistence/PrefsStore.hpp"

namespace game {

std::optional<WeaponObject> WeaponObject::FromTemplate(const std::shared_ptr<engine::Prefab>& prefab) {
  std::shared_ptr<const Weapon> details = prefab ? ReadFromTemplate<Weapon>(*prefab) : nullptr;
  if (!details) return std::nullopt;
  WeaponObject entry;
  entry.UpgradesComponent = details;
  entry.ID = prefab->Name();
  entry.Name = details->ModelName;
  entry.Thumbnail = details->Thumbnail;
  entry.WeaponGameObject = prefab;
  entry.Price = details->Price;
  entry.PriceType = details->Currency;
  // A free gun counts as unlocked while nothing is stored for it; a stored flag takes precedence.
  entry.DefaultLockStatus = details->Price != 0;
  return entry;
}

std::string WeaponObject::PREFS_ID() const { return UpgradesComponent ? UpgradesComponent->ID() : ""; }

bool WeaponObject::IsLocked() const { return PrefsStore::GetBool(PREFS_ID(), DefaultLockStatus); }

// The unlocking write is handed to CurrencyManagement as a callback, so it belongs to the payment
// and is not made when the balance falls short.
bool WeaponObject::Purchase() const {
  return CurrencyManagement::Purchase(PriceType, Price, [this] { PrefsStore::SetBool(PREFS_ID(), false); });
}

void WeaponObject::ChangeLock(bool status) const { PrefsStore::SetBool(PREFS_ID(), status); }

}  // namespace game
