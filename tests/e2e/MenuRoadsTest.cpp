// The way out of a mission and back in: every road back to the menu, then Play again, as a
// player clicks through the real menu and gameplay scenes.
#include <array>
#include <chrono>
#include <thread>

#include "engine/scene/SceneManager.hpp"
#include "engine/ui/Image.hpp"
#include "game/missions/MissionUITile.hpp"
#include "game/shell/LevelLoader.hpp"
#include "game/shell/SplashScreen.hpp"
#include "tests/e2e/MissionFixture.hpp"

namespace e2e {
namespace {

enum class Road { FailPanel, PausePanel, PassPanel };
std::string Name(Road r) {
  return std::array{"FailPanel", "PausePanel", "PassPanel"}[static_cast<size_t>(r)];
}
void PrintTo(Road r, std::ostream* out) { *out << Name(r); }

class MenuRoad : public Mission {
 protected:
  void SetUp() override {
    // Short missions: the roads out are under test here, not the battle.
    for (auto& m : Catalogue().Missions) {
      m.Kills = 2;
      m.MaxEntriesToFail = 1;
    }
    engine::SceneManager::LoadScene("Menu");
    world.Step();
  }
  std::string SceneName() { return world.Engine().ActiveScene().Name(); }
  bool Loading() {
    game::LevelLoader* loader = game::LevelLoader::Manager.Get();
    return loader && loader->loaderBody && loader->loaderBody->ActiveSelf();
  }
  // Scene files are read on a worker thread: real time passes between these frames.
  template <class F>
  bool StepUntil(F done, bool withBot = false) {
    return world.Runner().StepUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::microseconds(200));
          if (withBot) bot.Drive(world.Engine());
          return done();
        },
        60 * 120);
  }

  /// From the menu into a running mission, the way a player goes. The one place that knows the
  /// menu's layout.
  bool PlayFromMenu() {
    if (SceneName() != "Menu") return false;
    // The splash runs on the first opening and only ends on later ones; consent is asked once.
    if (!StepUntil([&] {
          return !world.Get("Splash").GetComponent<game::SplashScreen>()->Fader->Owner().ActiveInHierarchy();
        }))
      return false;
    if (world.Get("Popup").ActiveInHierarchy()) world.Click(world.Get("AcceptButton"));
    world.Click(world.Get("PlayButton"));
    world.StepSeconds(4);  // the mission tiles are listed, the first one selected
    const auto tiles = world.Engine().FindObjectsOfType<game::MissionUITile>();  // in mission order
    const auto mission = static_cast<size_t>(game::MissionsGamePlay::CurrentMissionIndex());
    if (mission >= tiles.size()) return false;
    world.Click(tiles[mission]->button->Owner());
    world.Click(world.Get("StartButton"));
    return StepUntil([&] {
      return SceneName() == "Game" && !Loading() && game::MissionsGamePlay::INSTENCE && Run().CurrentMission;
    });
  }
  /// Leaves the running mission by `road` and clicks that panel's menu button.
  bool BackToMenu(Road road) {
    switch (road) {
      case Road::FailPanel:  // nobody shoots: an enemy walks into the kingdom
        if (!StepUntil([&] { return Shown(Run().FailedUI); })) return false;
        Click(*Run().Failed_MenuBtn);
        break;
      case Road::PausePanel:
        Click(*Manager().UIButtons.PauseButton);
        if (!Manager().IsPaused) return false;
        Click(*Manager().UIButtons.Paused_MenuBtn);
        break;
      case Road::PassPanel:
        if (!StepUntil([&] { return Shown(Run().PassUI); }, true)) return false;
        Click(*Run().Pass_MenuBtn);
        break;
    }
    return StepUntil([&] { return SceneName() == "Menu" && !Loading(); });
  }
};

class MenuRoads : public MenuRoad, public ::testing::WithParamInterface<Road> {};

TEST_P(MenuRoads, PlayReachesTheGameAgainAfterEveryRoundTrip) {
  for (int round = 1; round <= 3; ++round) {
    ASSERT_TRUE(PlayFromMenu()) << "round " << round;
    ASSERT_TRUE(BackToMenu(GetParam())) << "round " << round;
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "round " << round;
    EXPECT_EQ(world.Engine().FindObjectsOfType<game::LevelLoader>().size(), 1u);
  }
  ASSERT_TRUE(PlayFromMenu());
}

TEST_F(MenuRoad, AMissionOpenedAfterLeavingFromThePausePanelRuns) {
  // A timed mission, open to play: its clock shows time running.
  Catalogue().SetLock(1, false);
  game::MissionsGamePlay::SetCurrentMissionIndex(1);
  ASSERT_TRUE(PlayFromMenu());
  ASSERT_TRUE(BackToMenu(Road::PausePanel));
  ASSERT_TRUE(PlayFromMenu());
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  ASSERT_TRUE(WaitUntil([&] { return Run().MissionStarted && !Run().SpawnedEnemies.empty(); }, 5));
  engine::Ref<engine::GameObject> enemy = Run().SpawnedEnemies.front();
  const engine::Vec3 from = enemy->GetTransform().Position();
  const float clock = Run().playTime;
  world.StepSeconds(1);
  EXPECT_NEAR(Run().playTime - clock, 1, 0.05f);
  ASSERT_TRUE(enemy);
  EXPECT_GT(glm::distance(enemy->GetTransform().Position(), from), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Roads, MenuRoads,
                         ::testing::Values(Road::FailPanel, Road::PausePanel, Road::PassPanel),
                         [](const auto& info) { return Name(info.param); });

}  // namespace
}  // namespace e2e
