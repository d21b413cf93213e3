#pragma once
#include <memory>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class Prefab;

/// A designer's choice of either an object of the scene or an object template. In JSON an
/// object path ("/Root/Child", "./Child") names a scene object; anything else is a prefab path.
struct ObjectSource {
  Ref<GameObject> object;
  std::shared_ptr<Prefab> prefab;
};

}  // namespace engine
