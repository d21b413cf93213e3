#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Random.hpp"
#include "game/battle/EnemiesSpawner.hpp"
#include "game/battle/EnemyController.hpp"
#include "game/battle/PlayerController.hpp"
#include "tests/support/World.hpp"

using game::EnemiesSpawner;

namespace {

std::string Scene(int points, int total, float minSpawnTime) {
  std::string pts, refs;
  for (int i = 0; i < points; ++i) {
    pts += std::string(i ? "," : "") + R"({"name": "P)" + std::to_string(i) + R"(", "position": [)" +
           std::to_string(i * 3) + R"(, 0, 30], "rotation": [0, 180, 0]})";
    refs += std::string(i ? "," : "") + "\"/Points/P" + std::to_string(i) + "\"";
  }
  return R"({"objects": [
    {"name": "Player", "components": [{"type": "PlayerController"}]},
    {"name": "Points", "children": [)" +
         pts + R"(]},
    {"name": "Spawner", "components": [{"type": "EnemiesSpawner", "minSpawnTime": )" +
         std::to_string(minSpawnTime) + R"(, "spawnPoints": [)" + refs + R"(],
      "levels": [{"TotalEnemies": )" +
         std::to_string(total) +
         R"(, "EnemeiesPrefabs": ["prefabs/enemy_grunt.json", "prefabs/enemy_runner.json"]}]}]}]})";
}

// Records where and when each enemy appears.
struct Spawns {
  std::vector<float> x;
  std::vector<double> at;
};

Spawns RunFor(test::World& w, float seconds) {
  Spawns s;
  auto& spawner = w.Get<EnemiesSpawner>("Spawner");
  size_t seen = 0;
  for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
    w.Step();
    for (; seen < spawner.SpawnedEnemies.size(); ++seen) {
      s.x.push_back(spawner.SpawnedEnemies[seen]->GetTransform().Position().x);
      s.at.push_back(engine::Time::GameTime());
    }
  }
  return s;
}

TEST(Spawner, NeverUsesAPointTwiceInARowAndPausesBetweenMinAndTwiceMin) {
  for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
    test::World world;
    engine::Random::Seed(seed);
    world.LoadSceneText(Scene(3, 30, 2));
    Spawns s = RunFor(world, 125);
    ASSERT_EQ(s.x.size(), 30u);
    bool revisited = false;
    for (size_t i = 1; i < s.x.size(); ++i) {
      EXPECT_NE(s.x[i], s.x[i - 1]) << "seed " << seed << " at " << i;
      revisited |= i >= 2 && s.x[i] == s.x[i - 2];
      const double pause = s.at[i] - s.at[i - 1];
      EXPECT_GE(pause, 2 - 1e-3);
      EXPECT_LE(pause, 4 + 1.0 / 60 + 1e-3);  // the wait ends at the first frame after it
    }
    EXPECT_TRUE(revisited);  // coming back after one other point is allowed, and happens
  }
}

TEST(Spawner, OnePointIsUsedEveryTimeAndNoPointsCreateNothing) {
  {
    test::World world;
    world.LoadSceneText(Scene(1, 3, 0.5f));
    EXPECT_EQ(RunFor(world, 3).x.size(), 3u);
  }
  test::World world;
  world.LoadSceneText(Scene(0, 3, 0.5f));
  EXPECT_TRUE(RunFor(world, 3).x.empty());
}

TEST(Spawner, VictoryWhenEveryLivingEnemyIsDeadButNeverForAnEmptyLevel) {
  {
    test::World world;
    world.LoadSceneText(Scene(2, 0, 1));
    RunFor(world, 5);
    EXPECT_FALSE(world.Get<game::PlayerController>("Player").GameFinish);
  }
  test::World world;
  world.LoadSceneText(Scene(2, 3, 5));
  world.Step(2);  // the first enemy is out; the next comes 5 to 10 seconds later
  auto& spawner = world.Get<EnemiesSpawner>("Spawner");
  ASSERT_EQ(spawner.SpawnedEnemies.size(), 1u);
  auto& enemy = *spawner.SpawnedEnemies[0];
  // Its death notification, as a bullet's kill raises it.
  enemy.OnDie.Invoke(enemy);
  EXPECT_TRUE(spawner.SpawnedEnemies.empty());
  EXPECT_TRUE(world.Get<game::PlayerController>("Player").GameFinish);
}

// An enemy's death as a bullet's kill raises it: the enemy goes at the end of the frame.
void Kill(game::EnemyController& enemy) {
  engine::Destroy(enemy.Owner());
  enemy.OnDie.Invoke(enemy);
}

TEST(Spawner, HearsNoDeathWhileSwitchedOffOrOnceGone) {
  struct Row {
    const char* name;
    std::function<void(engine::GameObject&)> before;  // done to the spawner's object
    bool reacts;
  };
  const Row rows[] = {
      {"deactivated", [](engine::GameObject& o) { o.SetActive(false); }, false},
      {"disabled", [](engine::GameObject& o) { o.GetComponent<EnemiesSpawner>()->SetEnabled(false); }, false},
      {"destroyed", [](engine::GameObject& o) { engine::Destroy(o); }, false},
      {"switched off and on again",
       [](engine::GameObject& o) {
         o.SetActive(false);
         o.SetActive(true);
       },
       true},
  };
  for (const Row& row : rows) {
    test::World world;
    world.LoadSceneText(Scene(2, 3, 5));
    world.Step(2);  // the first enemy is out; the next comes 5 to 10 seconds later
    auto& spawner = world.Get<EnemiesSpawner>("Spawner");
    ASSERT_EQ(spawner.SpawnedEnemies.size(), 1u);
    engine::Ref<game::EnemyController> enemy = spawner.SpawnedEnemies[0];
    row.before(world.Get("Spawner"));
    world.Step();
    Kill(*enemy);  // read freed memory here while a gone spawner still listened
    world.Step();
    EXPECT_EQ(world.Get<game::PlayerController>("Player").GameFinish, row.reacts) << row.name;
    if (world.Find("Spawner")) {
      EXPECT_EQ(spawner.SpawnedEnemies.empty(), row.reacts) << row.name;
    }
  }
}

}  // namespace
