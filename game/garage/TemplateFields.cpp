/*
 * Finds a component's entry in a template's JSON and fills a detached object from it through the
 * type registry, so no game object is created.
 */
#include "game/garage/TemplateFields.hpp"

#include "engine/scene/Prefab.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "game/garage/Weapon.hpp"
#include "game/garage/WeaponStats.hpp"

namespace game {

bool ReadTemplateFields(const engine::Prefab& prefab, const engine::TypeInfo& type, void* out) {
  const engine::Json& root = prefab.Root();
  if (!root.contains("components")) return false;
  const engine::Json& list = root["components"];
  for (size_t i = 0; i < list.size(); ++i) {
    // The first entry of the type wins; a missing "type" compares as an empty string.
    if (list[i].value("type", std::string()) != type.name) continue;
    // The template was checked when it was loaded, so reading its fields again cannot fail.
    engine::LoadContext ctx(prefab.Path());
    type.ReadFields(out, list[i], ctx, "/components/" + std::to_string(i), {"type", "enabled"});
    return true;
  }
  return false;
}

template <class T>
std::shared_ptr<T> ReadFromTemplate(const engine::Prefab& prefab) {
  auto out = std::make_shared<T>();
  const engine::TypeInfo* type = engine::TypeRegistry::Get().Find(typeid(T));
  // Null both when T is not registered and when the root lacks the component.
  return type && ReadTemplateFields(prefab, *type, out.get()) ? out : nullptr;
}

// The template's body is visible only here, so each T used elsewhere needs such a line to link.
template std::shared_ptr<Weapon> ReadFromTemplate<Weapon>(const engine::Prefab&);
template std::shared_ptr<WeaponStats> ReadFromTemplate<WeaponStats>(const engine::Prefab&);

}  // namespace game
