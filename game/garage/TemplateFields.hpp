#pragma once
#include <memory>

namespace engine {
class Prefab;
struct TypeInfo;
}  // namespace engine

namespace game {

/// Reads the fields of the first component of `type` on a template's root into `out`, without
/// instantiating the template; false when the root has no such component.
bool ReadTemplateFields(const engine::Prefab& prefab, const engine::TypeInfo& type, void* out);

/// A detached copy of the T component on a template's root (its designer values); null when
/// the root has none.
template <class T>
std::shared_ptr<T> ReadFromTemplate(const engine::Prefab& prefab);

}  // namespace game
