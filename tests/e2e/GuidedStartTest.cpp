// A first-time player's guided start in the real gameplay scene: what it asks, when, and when it
// never shows.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/GuidedStart.hpp"
#include "tests/e2e/MissionFixture.hpp"

using game::GuidedStart;

namespace e2e {
namespace {

GuidedStart& Guide(test::World& w) { return w.Get<GuidedStart>("GuidedStart"); }
bool HintShows(test::World& w) { return Guide(w).Hint->ActiveInHierarchy(); }

// The bot plays the first wave as a new player would: holds the fire, then slides towards the
// enemies. Every frame the hint shows is read, so no step can be missed or shown out of turn.
TEST_F(Mission, GuidedStartAsksToFireThenToAimOnAFreshSaveAndNotOnTheSecondStart) {
  Open(0);
  ASSERT_TRUE(HintShows(world)) << "no guided start at the first mission's start";
  EXPECT_EQ(Guide(world).Label->text, "Hold to fire");
  std::vector<std::string> asked;
  bool offLineWhenAsked = false;
  ASSERT_TRUE(PlayUntil(
      [&] {
        if (!HintShows(world)) return Guide(world).Current() == GuidedStart::Step::Over;
        const std::string text = Guide(world).Label->text;
        if (asked.empty() || asked.back() != text) {
          asked.push_back(text);
          // Aiming is asked for once an enemy comes from the side.
          if (text == "Slide to aim")
            for (auto& o : Run().SpawnedEnemies)
              if (o && std::fabs(o->GetTransform().Position().x - Player().GetTransform().Position().x) >
                           Guide(world).OffLine)
                offLineWhenAsked = true;
        }
        return false;
      },
      Guide(world).MaxSeconds))
      << "the guided start did not end before its time limit";
  EXPECT_EQ(asked, (std::vector<std::string>{"Hold to fire", "Slide to aim"}));
  EXPECT_TRUE(offLineWhenAsked);
  EXPECT_FALSE(Run().MissionCompleted) << "the guided start ended with the run, not by what the player did";
  EXPECT_TRUE(game::PrefsStore::GetBool(GuidedStart::SEEN_KEY, false));

  Manager().RestartLevel();
  ASSERT_TRUE(WaitUntil(
      [&] { return world.Find("GuidedStart") && Guide(world).Current() != GuidedStart::Step::Waiting; }, 5));
  for (int frame = 0; frame < 120; ++frame, bot.Drive(world.Engine()), world.Step())
    ASSERT_FALSE(HintShows(world)) << "frame " << frame << " of the second start";
}

struct Untaught {
  const char* name;
  int mission;
  void (*arrange)(game::MissionsList&);
};
void PrintTo(const Untaught& c, std::ostream* os) { *os << c.name; }

class NoGuidedStart : public Mission, public ::testing::WithParamInterface<Untaught> {};

// A player who knows the battle is not taught it.
TEST_P(NoGuidedStart, TheHintNeverShows) {
  GetParam().arrange(Catalogue());
  Open(GetParam().mission);
  for (int frame = 0; frame < 10 * 60; ++frame, bot.Drive(world.Engine()), world.Step())
    ASSERT_FALSE(HintShows(world)) << "frame " << frame;
  EXPECT_EQ(Guide(world).Current(), GuidedStart::Step::Over);
}

INSTANTIATE_TEST_SUITE_P(
    Players, NoGuidedStart,
    ::testing::Values(
        Untaught{"SecondMissionOfAFreshSave", 1, [](game::MissionsList&) {}},
        // Saves from before the guided start existed: only their wins tell.
        Untaught{"FirstMissionOfASaveThatWonTheFirst", 0, [](game::MissionsList& l) { l.SetLock(1, false); }},
        Untaught{"FirstMissionOfASaveThatWonTheLast", 0,
                 [](game::MissionsList& l) { l.SetLock(static_cast<int>(l.Missions.size()), false); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A tap on the skip control ends it for good: the game closed and opened again on the same save
// does not show it.
TEST(GuidedStartSave, SkippedStaysSkippedAfterTheGameIsReopened) {
  const std::string save = test::TempPath("guided-start.db");
  auto open = [&] {
    auto w = std::make_unique<test::World>(test::GameOptions(), save);
    game::MissionsGamePlay::SetCurrentMissionIndex(0);
    engine::SceneManager::LoadScene("Game");
    w->Step();
    return w;
  };
  {
    auto w = open();
    ASSERT_TRUE(HintShows(*w));
    w->Click(Guide(*w).SkipButton->Owner());
    w->Step();
    EXPECT_FALSE(HintShows(*w));
    EXPECT_EQ(Guide(*w).Current(), GuidedStart::Step::Over);
  }
  auto w = open();
  w->StepSeconds(5);
  EXPECT_FALSE(HintShows(*w));
  EXPECT_EQ(Guide(*w).Current(), GuidedStart::Step::Over);
}

}  // namespace
}  // namespace e2e
