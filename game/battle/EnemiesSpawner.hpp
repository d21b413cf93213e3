#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Prefab;
}

namespace game {

class EnemyController;

/// One level of the level-driven spawner.
struct LevelDetails {
  std::vector<std::shared_ptr<engine::Prefab>> EnemeiesPrefabs;  // the level's enemy kinds
  int TotalEnemies = 0;
};

/// A spawner for scenes driven by levels instead of missions: creates level 0's enemies one at
/// a time at random spawn points, never the same point twice in a row, and starts the player's
/// victory pose whenever the enemies it created are all dead.
class EnemiesSpawner : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Transform>> spawnPoints;
  std::vector<LevelDetails> levels;
  int currentLevel = 0;
  int enemiesToSpawn = 0;
  int spawnIndex = -1;     // the point used last
  float minSpawnTime = 2;  // seconds; the longest pause is twice this
  std::vector<engine::Ref<EnemyController>> SpawnedEnemies;

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  void StartLevel(int index);
  engine::Routine SpawnEnemies();
  void SpawnEnemy();
  void ListenToDeath(EnemyController& enemy);
  void OnEnemyDie(EnemyController& enemy);

  // Death subscriptions of the living enemies, held only while this spawner is enabled.
  std::vector<std::pair<engine::Ref<EnemyController>, engine::Subscription>> listening;
};

}  // namespace game
