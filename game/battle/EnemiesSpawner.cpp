#include "game/battle/EnemiesSpawner.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/Prefab.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "game/battle/EnemyController.hpp"
#include "game/battle/PlayerController.hpp"

namespace game {

ENGINE_RECORD(LevelDetails) {
  Field("EnemeiesPrefabs", &LevelDetails::EnemeiesPrefabs);
  Field("TotalEnemies", &LevelDetails::TotalEnemies).Min(0);
}

ENGINE_COMPONENT(EnemiesSpawner) {
  Field("spawnPoints", &EnemiesSpawner::spawnPoints);
  Field("levels", &EnemiesSpawner::levels);
  Field("currentLevel", &EnemiesSpawner::currentLevel);
  Field("minSpawnTime", &EnemiesSpawner::minSpawnTime).Min(0);
}

void EnemiesSpawner::OnEnable() {
  // Switched on again: hear the deaths of the enemies still alive (none on the first enable).
  std::erase_if(SpawnedEnemies, [](const engine::Ref<EnemyController>& e) { return !e; });
  for (const engine::Ref<EnemyController>& e : SpawnedEnemies) ListenToDeath(*e);
}

void EnemiesSpawner::Start() { StartLevel(0); }

// A spawner switched off or gone hears nothing: its enemies may outlive it.
void EnemiesSpawner::OnDisable() { listening.clear(); }

void EnemiesSpawner::ListenToDeath(EnemyController& enemy) {
  std::erase_if(listening, [](const auto& l) { return !l.first; });  // removed without dying
  listening.emplace_back(enemy, enemy.OnDie.Subscribe([this](EnemyController& e) { OnEnemyDie(e); }));
}

void EnemiesSpawner::StartLevel(int index) {
  SpawnedEnemies.clear();
  currentLevel = index;
  if (index < 0 || index >= static_cast<int>(levels.size())) return;
  enemiesToSpawn = levels[static_cast<size_t>(index)].TotalEnemies;
  StartRoutine(SpawnEnemies());
}

engine::Routine EnemiesSpawner::SpawnEnemies() {
  while (enemiesToSpawn > 0) {
    SpawnEnemy();
    --enemiesToSpawn;
    co_await engine::WaitSeconds(engine::Random::Range(minSpawnTime, 2 * minSpawnTime));
  }
}

void EnemiesSpawner::SpawnEnemy() {
  const int points = static_cast<int>(spawnPoints.size());
  // The no-repeat rule needs two points: with one it is used every time, with none nothing
  // comes (redrawing would never end).
  if (points == 0) return;
  int drawn = engine::Random::Range(0, points);
  while (points > 1 && drawn == spawnIndex) drawn = engine::Random::Range(0, points);
  spawnIndex = drawn;

  const auto& kinds = levels[static_cast<size_t>(currentLevel)].EnemeiesPrefabs;
  engine::Transform* point = spawnPoints[static_cast<size_t>(drawn)].Get();
  if (kinds.empty() || !point) return;
  const auto& kind = kinds[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(kinds.size())))];
  if (!kind) return;
  engine::GameObject& o = engine::Instantiate(*kind, point->Position(), point->Rotation());
  EnemyController* enemy = o.GetComponent<EnemyController>();
  if (!enemy) return;
  // A disabled spawner still runs its routine; it hears this enemy once it is enabled again.
  if (IsActiveAndEnabled()) ListenToDeath(*enemy);
  SpawnedEnemies.emplace_back(enemy);
}

void EnemiesSpawner::OnEnemyDie(EnemyController& enemy) {
  std::erase_if(listening, [&](const auto& l) { return l.first.Get() == &enemy; });
  // Enemies that walked into the kingdom are gone without dying: they do not hold the pose back.
  std::erase_if(SpawnedEnemies,
                [&](const engine::Ref<EnemyController>& e) { return !e || e.Get() == &enemy; });
  if (!SpawnedEnemies.empty()) return;
  if (PlayerController* player = engine::FindObjectOfType<PlayerController>()) player->LevelWinEffect();
}

}  // namespace game
