// The whole road a new player takes: consent, the mission list, a won first mission and the way
// back to a menu that shows the next mission open and the reward in the coin label.
#include "engine/scene/SceneManager.hpp"
#include "game/shell/PoliciesManager.hpp"
#include "tests/e2e/MissionFixture.hpp"
#include "tests/game/shell/MenuFixture.hpp"

namespace e2e {
namespace {

class NewPlayer : public Mission {
 protected:
  bool SceneOpens(const char* name) {
    return menu::StepWithRealTime(world, [&] { return world.Engine().ActiveScene().Name() == name; });
  }
  std::string Coins() {
    return menu::Under(world.Get("TopNavBar"), "CoinsText")->GetComponent<engine::Text>()->text;
  }
};

TEST_F(NewPlayer, AcceptPlayTheFirstMissionWinAndComeBackToTheNextOneOpen) {
  engine::SceneManager::LoadScene(0);
  world.Step();
  world.StepSeconds(7.5f);  // the splash
  world.Click(world.Get("AcceptButton"));
  const int coins = game::CurrencyManagement::Get(game::Currencies::Money);
  EXPECT_EQ(Coins(), std::to_string(coins));

  world.Click(world.Get("PlayButton"));
  world.StepSeconds(1);  // the tiles are listed
  engine::GameObject* start = menu::Under(world.Get("Missions"), "StartButton");
  ASSERT_TRUE(start && start->ActiveInHierarchy()) << "the missions screen shows its start button";
  EXPECT_TRUE(Catalogue().IsMissionLocked(1));
  world.Click(*start);
  ASSERT_TRUE(SceneOpens("Game"));
  world.Step();
  ASSERT_TRUE(PlayUntil([&] { return Run().MissionCompleted; }, 300));
  ASSERT_EQ(Run().completionStatus, game::MissionsCompletionStatus::Won);
  ASSERT_TRUE(WaitUntil([&] { return Shown(Run().PassUI); }, Run().DelayBeforePassUI + 0.1f));
  const int reward = Run().Reward;
  Click(*Run().Pass_MenuBtn);
  ASSERT_TRUE(SceneOpens("Menu"));
  world.StepSeconds(1);  // a later opening: the splash only ends

  EXPECT_TRUE(world.Get("MainMenuScreen").ActiveInHierarchy());
  EXPECT_FALSE(world.Get("Popup").ActiveInHierarchy()) << "consent is asked once";
  EXPECT_EQ(Coins(), std::to_string(coins + reward));
  EXPECT_FALSE(Catalogue().IsMissionLocked(1));
  EXPECT_EQ(game::MissionsGamePlay::CurrentMissionIndex(), 1);
}

}  // namespace
}  // namespace e2e
