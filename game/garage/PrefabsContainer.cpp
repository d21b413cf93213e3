#include "game/garage/PrefabsContainer.hpp"

#include <string>
#include <unordered_map>

#include "engine/scene/Prefab.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "game/garage/TemplateFields.hpp"
#include "game/garage/Weapon.hpp"

namespace game {

namespace {
// Every gun is a Weapon template, and no two share a storage key (the upper-cased name): one
// purchase would unlock both, and their upgrade levels would be one. One pass over the list.
std::string WhatIsWrongWithTheGuns(const PrefabsContainer& c) {
  std::unordered_map<std::string, size_t> firstWithKey;
  firstWithKey.reserve(c.Prefabs.size());
  for (size_t i = 0; i < c.Prefabs.size(); ++i) {
    const std::shared_ptr<engine::Prefab>& prefab = c.Prefabs[i];
    if (!prefab) continue;  // refused by NoneMissing
    const std::shared_ptr<Weapon> gun = ReadFromTemplate<Weapon>(*prefab);
    const std::string entry = "entry " + std::to_string(i) + " (" + prefab->Path() + ")";
    if (!gun) return entry + " has no Weapon component";
    const auto [first, added] = firstWithKey.emplace(gun->ID(), i);
    if (!added)
      return entry + " is the gun \"" + gun->ID() + "\" of entry " + std::to_string(first->second) +
             " again (guns are stored by their upper-cased ModelName; one purchase would unlock both)";
  }
  return "";
}
}  // namespace

ENGINE_RECORD(PrefabsContainer) {
  // Without a gun the garage would sell upgrades for no gun.
  Field("Prefabs", &PrefabsContainer::Prefabs).NotEmpty().NoneMissing().Rule(WhatIsWrongWithTheGuns);
}

}  // namespace game
