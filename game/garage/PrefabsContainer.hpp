#pragma once
#include <memory>
#include <vector>

namespace engine {
class Prefab;
}

namespace game {

/// The weapon catalogue's data asset (assets/data/weapons.json): gun templates in the order the
/// garage offers them, each carrying a Weapon component. Shared and never changed at run time.
class PrefabsContainer {
 public:
  std::vector<std::shared_ptr<engine::Prefab>> Prefabs;
};

}  // namespace game
