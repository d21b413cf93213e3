/*
 * Builds a default-constructed T and overlays the values on the prefab's root, yielding null when
 * T is not registered or the read fails.
 */
#include "game/garage/TemplateFields.hpp"

#include "engine/scene/Prefab.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "game/garage/Weapon.hpp"
#include "game/garage/WeaponStats.hpp"

namespace game {

template <class T>
std::shared_ptr<T> ReadFromTemplate(const engine::Prefab& prefab) {
  auto out = std::make_shared<T>();
  const engine::TypeInfo* type = engine::TypeRegistry::Get().Find(typeid(T));
  return type && prefab.ReadRootFields(*type, out.get()) ? out : nullptr;
}

// The template body is visible here alone, so a T that other files read needs its instantiation
// below, or linking fails.
template std::shared_ptr<Weapon> ReadFromTemplate<Weapon>(const engine::Prefab&);
template std::shared_ptr<WeaponStats> ReadFromTemplate<WeaponStats>(const engine::Prefab&);

}  // namespace game
