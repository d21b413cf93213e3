// The gameplay scene's managers listen to enemies and buttons that may outlive them.
#include "tests/e2e/MissionFixture.hpp"

namespace e2e {
namespace {

// An enemy's death as a bullet's kill raises it: the enemy goes at the end of the frame.
void Kill(game::EnemyController& enemy) {
  engine::Destroy(enemy.Owner());
  enemy.OnDie.Invoke(enemy);
}

TEST_F(Mission, ARunSwitchedOffCountsNoKillsUntilSwitchedOnAgain) {
  Open(0);
  ASSERT_TRUE(WaitUntil([&] { return Run().SpawnedEnemies.size() >= 2; }, 30));
  engine::Ref<game::EnemyController> first = Run().SpawnedEnemies[0]->GetComponent<game::EnemyController>();
  engine::Ref<game::EnemyController> second = Run().SpawnedEnemies[1]->GetComponent<game::EnemyController>();
  Run().SetEnabled(false);
  Kill(*first);
  world.Step();
  EXPECT_EQ(Run().KillsCount, 0);
  Run().SetEnabled(true);
  Kill(*second);
  world.Step();
  EXPECT_EQ(Run().KillsCount, 1);
}

TEST_F(Mission, ButtonsWiredByAManagerThatIsGoneDoNothing) {
  Open(0);
  engine::Ref<engine::Button> pause = Manager().UIButtons.PauseButton;
  engine::Destroy(world.Get("GameManager"));  // the managers go, their buttons stay
  world.Step();
  ASSERT_FALSE(game::GamePlayManager::INSTENCE);
  Click(*pause);  // called into the freed manager while its listener stayed
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_EQ(pause->onClick.Count(), 0u);
}

}  // namespace
}  // namespace e2e
