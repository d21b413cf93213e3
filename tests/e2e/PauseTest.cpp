// The pause panel of the real gameplay scene, worked by pointer clicks and by Escape (the phone's
// back key).
#include "tests/e2e/MissionFixture.hpp"

namespace e2e {
namespace {

// The parameter names how the pause is ended. The "PauseButton" and "ResumeButton" rows open it
// with the same button and differ only in the second press; "Escape" uses the key for both.
class Pause : public Mission, public ::testing::WithParamInterface<const char*> {
 protected:
  bool Paused() { return Manager().IsPaused; }
  bool ByEscape() { return std::string(GetParam()) == "Escape"; }
  /// Opens the pause in this row's way: Escape, or the pause button.
  void PauseNow() {
    if (ByEscape())
      PressEscape();
    else
      Click(*Manager().UIButtons.PauseButton);
  }
  /// Ends it in this row's way: Escape again, the pause button again or the resume button.
  void ResumeNow() {
    const std::string which = GetParam();
    if (ByEscape())
      PressEscape();
    else
      Click(which == "PauseButton" ? *Manager().UIButtons.PauseButton
                                   : *Manager().UIButtons.Paused_ResumeBtn);
  }
};

TEST_P(Pause, ASecondPressResumesPlayAndTimeStandsStillBetween) {
  Open(0);
  // The enemy is the witness that time runs or stands still, so one must exist before front() is
  // called; on an empty list that call would be undefined behaviour.
  ASSERT_TRUE(WaitUntil([&] { return !Run().SpawnedEnemies.empty(); }, 5));
  engine::Ref<engine::GameObject> enemy = Run().SpawnedEnemies.front();
  // The second round shows that resuming leaves the game able to pause and resume again.
  for (int round = 1; round <= 2; ++round) {
    PauseNow();
    ASSERT_TRUE(Paused()) << "round " << round;
    EXPECT_TRUE(Shown(Manager().PauseUI));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    // Taken once the pause is on, this position serves both checks: still equal after a paused
    // second, changed after a second of play.
    const engine::Vec3 at = enemy->GetTransform().Position();
    world.StepSeconds(1);
    EXPECT_EQ(enemy->GetTransform().Position(), at);
    ResumeNow();
    ASSERT_FALSE(Paused()) << "round " << round;
    EXPECT_FALSE(Shown(Manager().PauseUI));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    world.StepSeconds(1);
    EXPECT_NE(enemy->GetTransform().Position(), at);
  }
}

INSTANTIATE_TEST_SUITE_P(By, Pause, ::testing::Values("PauseButton", "ResumeButton", "Escape"),
                         [](const auto& info) { return std::string(info.param); });

// How the run was decided, and how the player then tries to pause.
enum class Outcome { Won, LostByEntries, PlayerDied };

struct DecidedCase {
  const char* name;
  Outcome outcome;
  const char* pauseBy;  // as in the rows above
};

// googletest finds this by argument-dependent lookup and prints the row's name in place of the
// struct's bytes.
void PrintTo(const DecidedCase& c, std::ostream* os) { *os << c.name; }

class DecidedRun : public Mission, public ::testing::WithParamInterface<DecidedCase> {
 protected:
  void TryToPause() {
    if (std::string(GetParam().pauseBy) == "Escape")
      PressEscape();
    else
      Click(*Manager().UIButtons.PauseButton);
  }
};

TEST_P(DecidedRun, NeitherThePauseButtonNorEscapePausesAndTheOutcomePanelComes) {
  Open(0);
  world.Step(10);
  // Won and lost go through the same MissionAccomplished() and are told apart by the
  // completionStatus set just before it, while death goes through PlayerDie().
  switch (GetParam().outcome) {
    case Outcome::Won:
      Run().completionStatus = game::MissionsCompletionStatus::Won;
      Run().MissionAccomplished();
      break;
    case Outcome::LostByEntries:
      Run().completionStatus = game::MissionsCompletionStatus::Lost;
      Run().MissionAccomplished();
      break;
    case Outcome::PlayerDied:
      Run().PlayerDie();
      break;
  }
  engine::Ref<engine::GameObject>& panel = GetParam().outcome == Outcome::Won ? Run().PassUI : Run().FailedUI;
  const float delay =
      GetParam().outcome == Outcome::Won ? Run().DelayBeforePassUI : Run().DelayBeforeFailedUI;
  // Without a real delay the first attempt below would land on the panel, and the wait before it
  // would go untested.
  ASSERT_GT(delay, 0.5f) << "the scene gives the outcome a delay before its panel";
  TryToPause();  // during the delay before the panel
  EXPECT_FALSE(Manager().IsPaused);
  EXPECT_FALSE(Shown(Manager().PauseUI));
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  // The wait also ends when the pause panel shows, so a pause that opens late fails the next check
  // at once instead of running out the time. The extra second is margin over the scene's own
  // delay.
  EXPECT_TRUE(WaitUntil([&] { return Shown(panel) || Shown(Manager().PauseUI); }, delay + 1));
  EXPECT_TRUE(Shown(panel));
  TryToPause();  // on the panel
  EXPECT_FALSE(Manager().IsPaused);
  EXPECT_FALSE(Shown(Manager().PauseUI));
  EXPECT_TRUE(Shown(panel));
  EXPECT_EQ(engine::Time::TimeScale(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DecidedRun,
    ::testing::Values(DecidedCase{"WonPauseButton", Outcome::Won, "PauseButton"},
                      DecidedCase{"WonEscape", Outcome::Won, "Escape"},
                      DecidedCase{"LostByEntriesPauseButton", Outcome::LostByEntries, "PauseButton"},
                      DecidedCase{"LostByEntriesEscape", Outcome::LostByEntries, "Escape"},
                      DecidedCase{"PlayerDiedPauseButton", Outcome::PlayerDied, "PauseButton"},
                      DecidedCase{"PlayerDiedEscape", Outcome::PlayerDied, "Escape"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
