/*
 * Runs missions in the real gameplay scene and checks how a run is won or lost, then what the HUD,
 * panels, events and stored progress show for it. A test makes its catalogue changes before
 * opening the mission, then steps frames until the run is decided. Deciding and showing the panel
 * are separate stages, so tests that follow both wait twice. The last two tests check only what
 * opening a mission sets up.
 */
#include "tests/e2e/MissionFixture.hpp"

using game::MissionsCompletionStatus;
using game::MissionsGamePlay;

namespace e2e {
namespace {

TEST_F(Mission, ScriptedPlayerWinsTheFirstMission) {
  Open(0);
  const int target = Catalogue().Missions[0].Kills;
  int passCalls = 0;
  Run().OnPass.AddListener([&] { ++passCalls; });
  EXPECT_EQ(Outcome(), "playing");
  // The 300 is game time, at most 18000 bot-driven frames, so a run that stalls fails here instead
  // of looping forever.
  ASSERT_TRUE(PlayUntil([&] { return Run().MissionCompleted; }, 300));
  EXPECT_EQ(Run().completionStatus, MissionsCompletionStatus::Won);
  EXPECT_EQ(Outcome(), "decided won");
  EXPECT_EQ(Run().KillsCount, target);
  EXPECT_EQ(Label(Run().KillsText), std::to_string(target) + "/" + std::to_string(target));
  EXPECT_EQ(passCalls, 1);
  // The panel waits for its delay; the reward it shows was stored with the win.
  EXPECT_FALSE(Shown(Run().PassUI));
  EXPECT_EQ(world.PlayCount("success"), 0);
  // The extra 0.1 s allows six frames of slack past the panel's own delay.
  ASSERT_TRUE(WaitUntil([&] { return Shown(Run().PassUI); }, Run().DelayBeforePassUI + 0.1f));
  EXPECT_EQ(Outcome(), "decided won shown");
  EXPECT_EQ(world.PlayCount("success"), 1);
  const int reward = Run().Reward;
  // The exact reward is not fixed, so the bounds and the remainder together require a whole amount
  // from 20 to 49 per kill; 5 kills would allow 100, 105 and so on up to 245.
  EXPECT_GE(reward, 20 * target);
  EXPECT_LE(reward, 49 * target);
  EXPECT_EQ(reward % target, 0);
  EXPECT_EQ(Label(Run().PassUI_RewardText), std::to_string(reward));
  EXPECT_EQ(Label(Run().PassUI_KillsText), std::to_string(target));
  EXPECT_EQ(Label(Run().PassUI_TimeText), MissionsGamePlay::Formatedtime(Run().playTime));
  world.StepSeconds(3);
  // The reward comes on top of the starting balance, which this first run straight into battle gets too.
  EXPECT_EQ(game::CurrencyManagement::Get(game::Currencies::Money),
            game::CurrencyManagement::StartingBalance(game::Currencies::Money) + reward);
  EXPECT_EQ(MissionsGamePlay::CurrentMissionIndex(), 1);
  EXPECT_FALSE(Catalogue().IsMissionLocked(1));
  EXPECT_TRUE(Player().GameFinish);  // the victory pose
  EXPECT_TRUE(world.Engine().FindObjectsOfType<game::EnemyController>().empty());
}

TEST_F(Mission, EnoughEntriesLoseTheMission) {
  Open(0);  // nobody shoots: the enemies walk into the kingdom
  // Separate counters show which event ended the run: entries raise only OnFail, while death
  // raises only OnPlayerDie.
  int fails = 0, deaths = 0;
  Run().OnFail.AddListener([&] { ++fails; });
  Run().OnPlayerDie.AddListener([&] { ++deaths; });
  ASSERT_TRUE(WaitUntil([&] { return Run().MissionCompleted; }, 120));
  EXPECT_EQ(Run().completionStatus, MissionsCompletionStatus::Lost);
  EXPECT_EQ(Outcome(), "decided");
  EXPECT_EQ(Label(Run().EnteriesText), "2/2");
  ASSERT_TRUE(WaitUntil([&] { return Shown(Run().FailedUI); }, Run().DelayBeforeFailedUI + 0.1f));
  EXPECT_EQ(Outcome(), "decided shown");
  EXPECT_EQ(world.PlayCount("failed"), 1);
  EXPECT_EQ(fails, 1);
  EXPECT_EQ(deaths, 0);
  EXPECT_FALSE(Shown(Run().PassUI));
  EXPECT_EQ(MissionsGamePlay::CurrentMissionIndex(), 0);  // a loss stores nothing new
}

TEST_F(Mission, DeathLosesTheMissionWithItsOwnEvent) {
  Open(0);
  int fails = 0, deaths = 0;
  Run().OnFail.AddListener([&] { ++fails; });
  Run().OnPlayerDie.AddListener([&] { ++deaths; });
  // Stand in the first enemy's path with little health left.
  const engine::Vec3 lane = Run().SpawnPoints[0]->Position();
  // Only the lane's x is taken; enemies walk along z, so the first one comes straight at the
  // character.
  Player().GetTransform().SetPosition({lane.x, 0, 0});
  // Health has to run out before a second entry, which would end the run through OnFail instead.
  Player().Health = 5;
  ASSERT_TRUE(WaitUntil([&] { return Run().MissionCompleted; }, 60));
  EXPECT_TRUE(Run().PlayerDied);
  EXPECT_FALSE(Player().Alive);
  EXPECT_EQ(Run().completionStatus, MissionsCompletionStatus::Lost);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(fails, 0);
  EXPECT_TRUE(WaitUntil([&] { return Shown(Run().FailedUI); }, 3));
}

TEST_F(Mission, ATimedMissionThatRunsOutIsLost) {
  // Held by reference so that the raised limit lands in the shared catalogue rather than in a
  // copy.
  auto& timed = Catalogue().Missions[1];
  ASSERT_EQ(timed.TypeOfMission, game::MissionsTypes::TIME_BASED);
  timed.MaxEntriesToFail = 1000;  // only the clock can end it
  Open(1);
  EXPECT_TRUE(Shown(Run().TimerUI));
  EXPECT_EQ(Label(Run().TimerText), "00:00/" + MissionsGamePlay::Formatedtime(timed.MissionTime));
  ASSERT_TRUE(WaitUntil([&] { return Run().MissionStarted; }, 3));  // the scene's start binding
  ASSERT_TRUE(WaitUntil([&] { return Run().MissionCompleted; }, timed.MissionTime + 5));
  EXPECT_EQ(Run().completionStatus, MissionsCompletionStatus::Lost);
  // Time advances a frame at a time, so the clock may stop slightly past the limit.
  EXPECT_GE(Run().playTime, timed.MissionTime);
  EXPECT_TRUE(WaitUntil([&] { return Shown(Run().FailedUI); }, 3));
  EXPECT_EQ(Label(Run().TimerText), MissionsGamePlay::Formatedtime(Run().playTime) + "/" +
                                        MissionsGamePlay::Formatedtime(timed.MissionTime));
}

TEST_F(Mission, AStoredPositionOutsideTheCataloguePlaysTheFirstMission) {
  // The echo setting outlives the scene, so it is switched back on right after opening.
  engine::Log::SetEcho(false);
  Open(99);
  engine::Log::SetEcho(true);
  EXPECT_EQ(Run().CurrentMission->index, 0);
  // The stored 99 is itself replaced by 0, not just ignored for this run.
  EXPECT_EQ(MissionsGamePlay::CurrentMissionIndex(), 0);
  EXPECT_TRUE(Manager().CurrentMissionObject->ActiveSelf());
}

TEST_F(Mission, NightMissionsAreDarkWithFog) {
  Open(2);
  // Guards the test's premise: mission 2 must still be a night mission in the catalogue.
  ASSERT_FALSE(Catalogue().Missions[2].AmbientLight);
  auto* lighting = engine::SceneLighting::Active();
  ASSERT_NE(lighting, nullptr);
  EXPECT_EQ(lighting->ambientColor, (engine::Color{0, 0, 0, 1}));
  EXPECT_TRUE(lighting->fog);
  EXPECT_FLOAT_EQ(Run().skyboxMaterial->GetFloat("_Exposure"), 0.04f);
}

}  // namespace
}  // namespace e2e
