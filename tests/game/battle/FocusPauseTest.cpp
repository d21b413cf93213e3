#include <gtest/gtest.h>

#include "engine/audio/AudioSource.hpp"
#include "game/audio/BackgroundMusic.hpp"
#include "tests/e2e/MissionFixture.hpp"

using game::MissionsGamePlay;

// Losing the window's focus (or the app going to the background) on the real gameplay scene.
namespace e2e {
namespace {

class FocusLoss : public Mission {
 protected:
  void LoseFocus() {
    world.Platform().NotifyFocus(false);
    world.Step();
  }
  void RegainFocus() {
    world.Platform().NotifyFocus(true);
    world.Step();
  }
};

TEST_F(FocusLoss, PausesARunningMissionUntilThePlayerResumes) {
  // The music player the menu leaves running, which the gameplay scene turns to its own track.
  engine::GameObject& player = world.Engine().CreateObject("BackgroundMusic");
  auto* music = &player.AddComponent<engine::AudioSource>();
  music->clip = engine::Assets().Load<engine::AudioClip>("sounds/menu_music.ogg");
  music->loop = true;
  player.AddComponent<game::BackgroundMusic>();
  Open(1);  // a timed mission
  ASSERT_TRUE(PlayUntil([&] { return Run().MissionStarted && !Run().SpawnedEnemies.empty(); }, 20));
  ASSERT_EQ(music->clip->name, "battle_music");
  ASSERT_TRUE(music->IsPlaying());
  LoseFocus();
  // The pause button's own pause, which the pause tests show freezes the battle.
  ASSERT_TRUE(Manager().IsPaused);
  EXPECT_TRUE(Manager().PauseUI->ActiveSelf());
  EXPECT_EQ(engine::Time::TimeScale(), 0);
  EXPECT_FALSE(music->IsPlaying());
  const float time = Run().playTime;
  world.StepSeconds(5);
  RegainFocus();
  world.StepSeconds(1);
  EXPECT_TRUE(Manager().IsPaused);
  EXPECT_TRUE(Manager().PauseUI->ActiveSelf());
  EXPECT_EQ(Run().playTime, time);
  EXPECT_FALSE(music->IsPlaying());
  // Only the player resumes, with the panel's own button.
  Click(*Manager().UIButtons.Paused_ResumeBtn);
  EXPECT_FALSE(Manager().IsPaused);
  EXPECT_FALSE(Manager().PauseUI->ActiveSelf());
  EXPECT_TRUE(music->IsPlaying());
  world.StepSeconds(1);
  EXPECT_GT(Run().playTime, time);
}

// What the run was doing when the focus went, and whether it is paused afterwards.
enum class Before { Running, AlreadyPaused, Won, PlayerDied };

struct StateCase {
  const char* name;
  Before before;
  bool paused;
};

class FocusLossIn : public FocusLoss, public ::testing::WithParamInterface<StateCase> {};

TEST_P(FocusLossIn, PausesOnlyAnUndecidedRunThatIsNotPausedYet) {
  Open(0);
  world.Step(10);
  switch (GetParam().before) {
    case Before::Running:
      break;
    case Before::AlreadyPaused:  // a second pause would be a toggle and resume the game
      Click(*Manager().UIButtons.PauseButton);
      break;
    case Before::Won:
      Run().completionStatus = game::MissionsCompletionStatus::Won;
      Run().MissionAccomplished();
      break;
    case Before::PlayerDied:
      Run().PlayerDie();
      break;
  }
  world.Step();
  LoseFocus();
  world.Step();
  EXPECT_EQ(Manager().IsPaused, GetParam().paused);
  EXPECT_EQ(Shown(Manager().PauseUI), GetParam().paused);
  EXPECT_EQ(engine::Time::TimeScale(), GetParam().paused ? 0 : 1);
  if (!GetParam().paused) {
    // The outcome's sequence goes on to its panel.
    world.StepSeconds(Run().DelayBeforePassUI + Run().DelayBeforeFailedUI + 0.5f);
    EXPECT_TRUE(Shown(Run().PassUI) || Shown(Run().FailedUI));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, FocusLossIn,
                         ::testing::Values(StateCase{"Running", Before::Running, true},
                                           StateCase{"AlreadyPaused", Before::AlreadyPaused, true},
                                           StateCase{"Won", Before::Won, false},
                                           StateCase{"PlayerDied", Before::PlayerDied, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FocusLoss, AMissionThatOpensWhileThePlayerIsAwayStartsPaused) {
  engine::Input::State();  // the menu before reads input from its first frame
  LoseFocus();             // gone while the gameplay scene was loading
  ASSERT_FALSE(engine::Input::HasFocus());
  Open(0);
  EXPECT_TRUE(Manager().IsPaused);
  EXPECT_TRUE(Shown(Manager().PauseUI));
  EXPECT_EQ(engine::Time::TimeScale(), 0);
}

TEST_F(FocusLoss, MusicThatSurvivesTheSceneIsGivenBackWhenLeavingFromThePausePanel) {
  engine::GameObject& player = world.Engine().CreateObject("MusicPlayer");
  world.Engine().DontDestroyOnLoad(player);
  auto& menuMusic = player.AddComponent<engine::AudioSource>();
  menuMusic.clip = engine::Assets().Load<engine::AudioClip>("sounds/menu_music.ogg");
  menuMusic.loop = true;
  menuMusic.Play();
  auto& stopped = world.Engine().CreateObject("Silent").AddComponent<engine::AudioSource>();
  world.Engine().DontDestroyOnLoad(stopped.Owner());
  stopped.clip = menuMusic.clip;
  stopped.Stop();  // switched off in the settings
  Open(0);
  ASSERT_TRUE(menuMusic.IsPlaying());
  LoseFocus();
  EXPECT_FALSE(menuMusic.IsPlaying());
  Click(*Manager().UIButtons.Paused_MenuBtn);
  world.Step(2);
  ASSERT_FALSE(game::GamePlayManager::INSTENCE);
  EXPECT_TRUE(menuMusic.IsPlaying());
  EXPECT_FALSE(stopped.IsPlaying());
}

TEST_F(FocusLoss, ADisabledOrDestroyedManagerNoLongerListens) {
  Open(0);
  const size_t listeners = engine::Input::FocusChanged().Count();
  Manager().SetEnabled(false);
  EXPECT_EQ(engine::Input::FocusChanged().Count(), listeners - 1);
  LoseFocus();
  EXPECT_FALSE(Manager().IsPaused);
  RegainFocus();
  Manager().SetEnabled(true);
  LoseFocus();
  EXPECT_TRUE(Manager().IsPaused);
  RegainFocus();

  // Back in the menu the gameplay scene's manager is gone, and so is its listener.
  Manager().GoToMenu();
  world.Step(2);
  ASSERT_FALSE(game::GamePlayManager::INSTENCE);
  EXPECT_EQ(engine::Input::FocusChanged().Count(), listeners - 1);
  LoseFocus();
  world.Step();
  EXPECT_EQ(engine::Time::TimeScale(), 1);
}

// A phone held upright: the game asks to be turned, and the player counts as away meanwhile.
struct TurnCase {
  const char* name;
  bool mobile;
  engine::Vec2 screen;  // after the mission started on a landscape screen
  bool asked;           // the notice shows and the mission pauses
};

class Turned : public FocusLoss, public ::testing::WithParamInterface<TurnCase> {
 protected:
  /// Whether the open scene's turn-your-phone notice shows.
  bool Asked() {
    engine::Transform* notice = world.Get("TurnPhoneNotice").GetTransform().Find("Notice");
    return notice && notice->Owner().ActiveInHierarchy();
  }
};

TEST_P(Turned, UprightPhoneIsAskedToTurnAndPausesUntilThePlayerResumes) {
  world.Platform().mobile = GetParam().mobile;
  world.Platform().screenSize = {2532, 1170};
  Open(0);
  world.Step(10);
  ASSERT_FALSE(Asked());
  ASSERT_FALSE(Manager().IsPaused);
  world.Platform().screenSize = GetParam().screen;
  world.Step();
  EXPECT_EQ(Asked(), GetParam().asked);
  EXPECT_EQ(engine::Input::HasFocus(), !GetParam().asked);
  EXPECT_EQ(Manager().IsPaused, GetParam().asked);
  EXPECT_EQ(Shown(Manager().PauseUI), GetParam().asked);
  // Turned back: the notice goes, the pause stays for the player to resume (as after focus loss).
  world.Platform().screenSize = {2532, 1170};
  world.Step();
  EXPECT_FALSE(Asked());
  EXPECT_TRUE(engine::Input::HasFocus());
  EXPECT_EQ(Manager().IsPaused, GetParam().asked);
  // The menu asks too.
  Manager().GoToMenu();
  world.Step(2);
  world.Platform().screenSize = GetParam().screen;
  world.Step();
  EXPECT_EQ(Asked(), GetParam().asked);
}

INSTANTIATE_TEST_SUITE_P(Table, Turned,
                         ::testing::Values(TurnCase{"PhoneUpright", true, {1170, 2532}, true},
                                           TurnCase{"PhoneStillSideways", true, {2400, 1080}, false},
                                           TurnCase{"SquareScreen", true, {1000, 1000}, false},
                                           TurnCase{"TallDesktopWindow", false, {800, 1200}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
