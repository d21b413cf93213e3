// What the HUD and the outcome panels tell the player about their own run.
#include <cmath>
#include <functional>

#include "engine/physics/Collider.hpp"
#include "engine/ui/Image.hpp"
#include "game/battle/PlayerHealthBar.hpp"
#include "tests/e2e/MissionFixture.hpp"

using game::MissionsGamePlay;

namespace e2e {
namespace {

// Widens the character across every lane of the night mission, so that each enemy walks into it.
void StandInEveryLane(game::PlayerController& player) {
  player.GetTransform().SetPosition({0, 0, 0});
  player.GetComponent<engine::SphereCollider>()->radius = 4;
}

// Entries cannot end the run: the enemies wear the character down.
TEST_F(Mission, HealthBarShowsTheHealthOfEveryContact) {
  Catalogue().Missions[2].MaxEntriesToFail = 1000;
  Open(2);
  game::PlayerHealthBar& bar = world.Get<game::PlayerHealthBar>("HealthBox");
  ASSERT_EQ(Player().HealthBar.Get(), &bar);
  ASSERT_TRUE(bar.Fill && bar.HealthText);
  const int full = Player().FullHealth();
  ASSERT_EQ(full, 100);
  EXPECT_EQ(bar.HealthText->text, "100/100");
  EXPECT_EQ(bar.Fill->color, bar.FullColor);
  StandInEveryLane(Player());
  int contacts = 0, last = Player().Health;
  // Checked after every frame: a contact changes the bar in its own frame, before the drawing.
  for (int frame = 0; frame < 120 * 60 && Player().Alive; ++frame) {
    world.Step();
    const int health = Player().Health;
    if (health < last) ++contacts;
    last = health;
    ASSERT_EQ(bar.HealthText->text, std::to_string(health) + "/100") << "frame " << frame;
    ASSERT_FLOAT_EQ(bar.Fill->fillAmount, static_cast<float>(health) / 100) << "frame " << frame;
  }
  EXPECT_FALSE(Player().Alive);
  EXPECT_GE(contacts, 2);
  EXPECT_EQ(bar.HealthText->text, "0/100");
  EXPECT_EQ(bar.Fill->fillAmount, 0);
  EXPECT_EQ(bar.Fill->color, bar.LowColor);  // the bar turns from green to red as it empties
}

struct FailureCase {
  const char* name;
  int mission;
  // Sets the run up to be lost one way; called after the scene's first frame.
  std::function<void(game::PlayerController&)> arrange;
  const char* reason;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailureReason : public Mission, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureReason, FailurePanelSaysWhatEndedTheRun) {
  const FailureCase& c = GetParam();
  if (c.mission != 0) Catalogue().Missions[static_cast<size_t>(c.mission)].MaxEntriesToFail = 1000;
  Open(c.mission);
  c.arrange(Player());
  ASSERT_TRUE(WaitUntil([&] { return Shown(Run().FailedUI); }, 150));
  EXPECT_EQ(Run().completionStatus, game::MissionsCompletionStatus::Lost);
  EXPECT_EQ(Label(Run().FailedUI_ReasonText), c.reason);
  // The line is the panel's own.
  EXPECT_TRUE(Run().FailedUI_ReasonText->Owner().GetTransform().IsChildOf(Run().FailedUI->GetTransform()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, FailureReason,
    ::testing::Values(
        // Nobody shoots: enemies walk through the gate.
        FailureCase{"Entries", 0, [](game::PlayerController&) {}, "The enemies broke through!"},
        FailureCase{"Death", 2, StandInEveryLane, "Your hero has fallen!"},
        // The timed mission's clock runs out; the character stands aside, out of every lane.
        FailureCase{"TimeUp", 1,
                    [](game::PlayerController& p) {
                      p.GetTransform().SetPosition({-4, 0, 0});
                    },
                    "Time is up!"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Mission, KillsOnlyWinShowsTheTimeTheRunTook) {
  Open(0);
  ASSERT_EQ(Catalogue().Missions[0].TypeOfMission, game::MissionsTypes::KILLS_ONLY);
  ASSERT_TRUE(WaitUntil([&] { return Run().MissionStarted; }, 3));
  int frames = 0;
  ASSERT_TRUE(PlayUntil(
      [&] {
        frames += Run().MissionCompleted ? 0 : 1;
        return Run().MissionCompleted;
      },
      300));
  ASSERT_EQ(Run().completionStatus, game::MissionsCompletionStatus::Won);
  ASSERT_TRUE(WaitUntil([&] { return Shown(Run().PassUI); }, Run().DelayBeforePassUI + 0.1f));
  // The clock ran from the start of play to the winning kill, and stopped there.
  const float seconds = static_cast<float>(frames) / 60;
  EXPECT_GT(seconds, 20);
  EXPECT_NEAR(Run().playTime, seconds, 2.0f / 60);
  EXPECT_EQ(Label(Run().PassUI_TimeText), MissionsGamePlay::Formatedtime(Run().playTime));
  EXPECT_FALSE(Shown(Run().TimerUI));  // a kills-only mission still shows no clock while played
}

}  // namespace
}  // namespace e2e
