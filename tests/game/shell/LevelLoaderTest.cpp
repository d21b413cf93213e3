/*
 * Drives scene changes through the loader in LevelLoader::Manager and checks what the player sees
 * meanwhile. The tests start from scene 0 after one frame, ask for a scene directly, through the
 * game manager or by button clicks, then step frames and watch the active scene's name and the
 * loader's body. A load takes an unknown number of frames, so waiting for a switch goes through
 * StepUntil and not a fixed count.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/Image.hpp"
#include "game/battle/GamePlayManager.hpp"
#include "game/persistence/PrefsStore.hpp"
#include "game/shell/LevelLoader.hpp"
#include "game/shell/PoliciesManager.hpp"
#include "tests/game/shell/MenuFixture.hpp"

using game::LevelLoader;

namespace {

class Loader : public menu::MenuScene {
 protected:
  void SetUp() override {
    engine::SceneManager::LoadScene(0);
    world.Step();
    // A fatal failure in SetUp keeps the test body from running, so L() is not reached with a null
    // Manager.
    ASSERT_TRUE(LevelLoader::Manager);
  }
  LevelLoader& L() { return *LevelLoader::Manager; }
  // A loader without a body counts as not shown.
  bool BodyShown() { return L().loaderBody && L().loaderBody->ActiveSelf(); }
};

TEST_F(Loader, ShowsItsScreenAtOnceAndSwitchesAfterReading) {
  engine::Log::Clear();
  L().LoadLevel(1);
  EXPECT_TRUE(BodyShown());
  EXPECT_TRUE(engine::Log::Contains("Loading Started"));
  std::vector<float> fills;
  ASSERT_TRUE(StepUntil([&] {
    // Sampled before the name is checked, so the last value is the one present when the switch is
    // noticed.
    fills.push_back(L().progressImage->fillAmount);
    return world.Engine().ActiveScene().Name() == "Game";
  }));
  EXPECT_FLOAT_EQ(fills.front(), 0);                               // nothing read in the request's own frame
  EXPECT_GE(*std::max_element(fills.begin(), fills.end()), 0.9f);  // the switch follows 0.9
  EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
  world.Step(2);
  EXPECT_FALSE(BodyShown());
  EXPECT_TRUE(game::GamePlayManager::INSTENCE);
}

TEST_F(Loader, SurvivesSceneChangesOnceAndReloadsByNameOrIndex) {
  LevelLoader* first = &L();
  L().LoadLevel("Game");
  ASSERT_TRUE(StepUntil([&] { return world.Engine().ActiveScene().Name() == "Game"; }));
  game::GamePlayManager::INSTENCE->RestartLevel();  // through the loader, same build index
  EXPECT_TRUE(BodyShown());
  // Waits for the body to go, not for the scene's name: a reload starts and ends in "Game", so the
  // name cannot tell when it is done.
  ASSERT_TRUE(StepUntil([&] { return !BodyShown(); }));
  EXPECT_EQ(world.Engine().ActiveScene().BuildIndex(), 1);
  game::GamePlayManager::INSTENCE->GoToMenu();
  ASSERT_TRUE(StepUntil([&] { return world.Engine().ActiveScene().Name() == "Menu"; }));
  world.Step(2);
  // The menu scene has now been loaded a second time: the address shows that the first loader
  // stayed, the count that no other lives beside it.
  EXPECT_EQ(&L(), first);
  EXPECT_EQ(world.Engine().FindObjectsOfType<LevelLoader>().size(), 1u);
}

TEST_F(Loader, ThePlayButtonOpensTheMissionsScreenWhoseStartButtonOpensTheGame) {
  // SetUp has already opened the menu without consent, so the scene is loaded again with the flag
  // set.
  game::PrefsStore::SetBool(game::PoliciesManager::ACCEPTED_KEY, true);
  engine::SceneManager::LoadScene(0);
  world.Step();
  world.StepSeconds(7.5f);  // the splash covers the menu until it ends
  world.Click(world.Get("PlayButton"));
  ASSERT_TRUE(world.Get("Missions").ActiveInHierarchy());
  EXPECT_FALSE(BodyShown()) << "Play only opens the mission selection";
  world.StepSeconds(1);  // the tiles are listed
  engine::GameObject* start = menu::Under(world.Get("Missions"), "StartButton");
  ASSERT_TRUE(start && start->ActiveInHierarchy()) << "the missions screen shows its start button";
  world.Click(*start);
  EXPECT_TRUE(BodyShown());
  ASSERT_TRUE(StepUntil([&] { return world.Engine().ActiveScene().Name() == "Game"; }));
}

TEST_F(Loader, AnUnknownSceneNameKeepsTheCurrentScene) {
  engine::Log::SetEcho(false);
  L().LoadLevel("Nowhere");
  engine::Log::SetEcho(true);
  EXPECT_TRUE(engine::Log::Contains("\"Nowhere\""));
  EXPECT_FALSE(BodyShown());
  world.Step(5);
  EXPECT_EQ(world.Engine().ActiveScene().Name(), "Menu");
}

}  // namespace
