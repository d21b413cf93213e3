#pragma once
#include <memory>

namespace engine {
class Prefab;
}  // namespace engine

namespace game {

/// A detached copy of the T component on a template's root (its designer values); null when
/// the root has none.
template <class T>
std::shared_ptr<T> ReadFromTemplate(const engine::Prefab& prefab);

}  // namespace game
