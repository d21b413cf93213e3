#include <gtest/gtest.h>

#include "engine/scene/SceneManager.hpp"
#include "game/battle/EnemiesSpawner.hpp"
#include "game/battle/PlayerController.hpp"
#include "game/bot/AutoplayBot.hpp"
#include "tests/support/World.hpp"

namespace {

// The level-driven test scene: the spawner's enemies come at random points, and the player's
// victory pose starts once every enemy it created is dead.
TEST(LevelScene, TheBotClearsTheLevelAndTheVictoryPoseStarts) {
  engine::EngineOptions o;
  o.buildList = {{"Levels", "scenes/level_test.json"}};
  test::World world(o);
  engine::SceneManager::LoadScene(0);
  world.Step();
  auto& spawner = world.Get<game::EnemiesSpawner>("Spawner");
  auto& player = world.Get<game::PlayerController>("Player");
  game::AutoplayBot bot;
  int spawned = 0;
  for (int f = 0; f < 120 * 60 && !(player.GameFinish && spawner.enemiesToSpawn == 0); ++f) {
    bot.Drive(world.Engine());
    world.Step();
    spawned = std::max(spawned, 12 - spawner.enemiesToSpawn);
  }
  EXPECT_EQ(spawner.enemiesToSpawn, 0);
  EXPECT_EQ(spawned, 12);
  EXPECT_TRUE(player.GameFinish);
}

}  // namespace
