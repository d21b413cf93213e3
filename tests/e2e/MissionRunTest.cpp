#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "game/audio/SFXManager.hpp"
#include "tests/e2e/MissionFixture.hpp"

using game::MissionsGamePlay;

namespace e2e {
namespace {

// Spawning rules of the run: with kill target K, K + 1 enemies come before kills are needed;
// from K on, every kill lets one more come; kills that bring the counter to K / 2 or below at
// the end of a pass switch that off until the counter reaches K again.
class Spawning : public Mission {
 protected:
  void SetUp() override {
    auto& m = Catalogue().Missions[0];
    m.Kills = 10;
    m.SpawnDelayMin = m.SpawnDelayMax = 1;  // one pass a second
    m.MaxEntriesToFail = 1000;
    Open(0);
    world.Get("Gate").SetActive(false);  // every enemy of the run stays on the lane to be looked at
  }
  int Spawned() { return static_cast<int>(Run().SpawnedEnemies.size()); }
  // Kills an enemy of the run through its death notification, as a bullet would.
  void Kill() {
    for (auto& o : Run().SpawnedEnemies)
      if (o && !o->PendingDestroy()) {
        auto* e = o->GetComponent<game::EnemyController>();
        engine::Destroy(*o);
        e->OnDie.Invoke(*e);
        return;
      }
    FAIL() << "no enemy left to kill";
  }
};

TEST_F(Spawning, KPlusOneComeFirstAtAlternatingPoints) {
  world.StepSeconds(30);
  ASSERT_EQ(Spawned(), 11);
  EXPECT_TRUE(Run().waitForCounterToGoBack);
  EXPECT_EQ(Run().spawnCounter, 11);
  // Points in turn: 0, 1, 0, 1... (mission 0 has two). Enemies walk -z, so compare x only.
  const float x0 = Run().SpawnPoints[0]->Position().x, x1 = Run().SpawnPoints[1]->Position().x;
  for (int i = 0; i < Spawned(); ++i)
    EXPECT_FLOAT_EQ(Run().SpawnedEnemies[static_cast<size_t>(i)]->GetTransform().Position().x,
                    i % 2 ? x1 : x0)
        << i;
}

TEST_F(Spawning, EachKillLetsOneMoreComeUntilTheHalfWayReset) {
  world.StepSeconds(30);
  Kill();
  EXPECT_EQ(Run().spawnCounter, 10);
  world.StepSeconds(1);
  EXPECT_EQ(Spawned(), 12);  // one more came
  world.StepSeconds(3);
  EXPECT_EQ(Spawned(), 12);            // and no more without kills
  for (int i = 0; i < 7; ++i) Kill();  // faster than the passes: counter 11 -> 4
  EXPECT_EQ(Run().spawnCounter, 4);
  world.StepSeconds(1);  // a pass spawns (5 <= K/2 = 5) and clears the flag
  EXPECT_FALSE(Run().waitForCounterToGoBack);
  EXPECT_EQ(Run().spawnCounter, 5);
  Kill();  // kills no longer lower the counter
  EXPECT_EQ(Run().spawnCounter, 5);
  world.StepSeconds(5.5f);  // passes spawn up to K again, which sets the flag
  EXPECT_EQ(Run().spawnCounter, 10);
  EXPECT_TRUE(Run().waitForCounterToGoBack);
}

TEST_F(Spawning, EntriesCountEachEnemyOnceAndDecidedRunsCountNothing) {
  world.StepSeconds(3);
  auto* e = Run().SpawnedEnemies[0]->GetComponent<game::EnemyController>();
  Run().OnEnemyEnteredTheState(*e);
  Run().OnEnemyEnteredTheState(*e);
  EXPECT_EQ(Run().EnteriesCount, 1);
  EXPECT_EQ(Label(Run().EnteriesText), "1/1000");
  Run().completionStatus = game::MissionsCompletionStatus::Lost;
  Run().MissionAccomplished();
  const std::string kills = Label(Run().KillsText);
  Run().OnKill(*e);
  EXPECT_EQ(Run().KillsCount, 0);
  EXPECT_EQ(Label(Run().KillsText), kills);
  EXPECT_EQ(Spawned(), 0);
  EXPECT_EQ(Run().spawnCounter, 0);
}

// Nobody shoots: the enemies of a timed mission with runners walk through the character into the
// kingdom. Each is removed where it enters, with its burst, and counted once; none walks on towards
// the camera. The slowest frames the engine allows, with enemies far faster than any designed, cross
// more than the gate's front in one step.
struct EntryCase {
  const char* name;
  float frameSeconds;
  float speed;  // 0: each enemy's own
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class KingdomEntry : public Mission, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(KingdomEntry, AnEnemyThatEntersIsRemovedThereWithItsEffectAndCountedOnce) {
  const EntryCase& c = GetParam();
  auto& m = Catalogue().Missions[1];
  m.MaxEntriesToFail = 1000;
  m.MissionTime = 1000;
  world.Runner().SetFrameSeconds(c.frameSeconds);
  Open(1);
  Player().Health = 1000000;  // the enemies walk through it
  const float wall = world.Get("Kingdom").GetTransform().Position().z;
  std::vector<engine::Ref<game::EnemyController>> seen;
  int removed = 0, bursts = 0;
  for (float t = 0; t < 60; t += c.frameSeconds) {
    world.Step();
    for (game::EnemyController* e : world.Engine().FindObjectsOfType<game::EnemyController>()) {
      if (c.speed > 0) e->Speed = c.speed;
      if (std::none_of(seen.begin(), seen.end(), [&](const auto& s) { return s.Get() == e; }))
        seen.emplace_back(e);
      ASSERT_GT(e->GetTransform().Position().z, wall) << "an enemy walked past the kingdom's wall";
    }
    removed += static_cast<int>(std::erase_if(seen, [](const auto& s) { return !s; }));
    for (engine::GameObject* root : world.Engine().ActiveScene().Roots())
      if (root->Name() == "EnemyBurst") {
        EXPECT_LT(root->GetTransform().Position().z, 0) << "a burst away from the gate";
        ++bursts;
      }
  }
  EXPECT_GE(removed, 5);
  EXPECT_EQ(Run().KillsCount, 0);
  EXPECT_EQ(Run().EnteriesCount, removed);
  EXPECT_EQ(Label(Run().EnteriesText), std::to_string(removed) + "/1000");
  EXPECT_GT(bursts, 0);
  EXPECT_FALSE(Run().MissionCompleted);
}

INSTANTIATE_TEST_SUITE_P(Table, KingdomEntry,
                         ::testing::Values(EntryCase{"EveryFrame", 1.0f / 60, 0},
                                           EntryCase{"SlowestFramesFastEnemies", 1.0f / 3, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Mission, PauseFreezesTheBattleWhileButtonsStillRespond) {
  Open(1);  // a timed mission
  ASSERT_TRUE(PlayUntil([&] { return Run().MissionStarted && Run().SpawnedEnemies.size() >= 2; }, 20));
  bot.Drive(world.Engine());
  world.Step(30);  // some bullets in flight
  engine::Input::State().QueuePointerUp({0, 0});
  world.Step();
  Click(*Manager().UIButtons.PauseButton);
  ASSERT_TRUE(Manager().IsPaused);
  EXPECT_TRUE(Manager().PauseUI->ActiveSelf());
  EXPECT_EQ(engine::Time::TimeScale(), 0);
  auto* enemy = Run().SpawnedEnemies.back().Get();
  ASSERT_NE(enemy, nullptr);
  const engine::Vec3 before = enemy->GetTransform().Position();
  const float time = Run().playTime;
  const std::string timer = Label(Run().TimerText);
  world.StepSeconds(5);
  EXPECT_EQ(enemy->GetTransform().Position(), before);
  EXPECT_EQ(Run().playTime, time);
  EXPECT_EQ(Label(Run().TimerText), timer);
  Click(*Manager().UIButtons.Paused_ResumeBtn);
  EXPECT_FALSE(Manager().IsPaused);
  EXPECT_FALSE(Manager().PauseUI->ActiveSelf());
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  world.StepSeconds(1);
  EXPECT_NE(enemy->GetTransform().Position(), before);
  EXPECT_GT(Run().playTime, time);
}

TEST_F(Mission, RestartWithoutALoaderReloadsTheSceneAndNormalTime) {
  Open(0);
  auto* first = &Run();
  Click(*Manager().UIButtons.PauseButton);
  Click(*Manager().UIButtons.Paused_RestartBtn);  // leaves the scene while paused
  world.Step();
  ASSERT_TRUE(MissionsGamePlay::INSTENCE);
  EXPECT_NE(&Run(), first);
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  EXPECT_FALSE(Manager().IsPaused);
  EXPECT_EQ(Run().KillsCount, 0);
}

// Progression: which mission the buttons of the success panel lead to.
struct ProgressionCase {
  const char* name;
  int played;
  const char* button;  // "next" or "replay"
  int expected;        // the mission the reloaded scene plays
};

class Progression : public Mission, public ::testing::WithParamInterface<ProgressionCase> {};

TEST_P(Progression, ButtonsOfTheSuccessPanel) {
  const ProgressionCase& c = GetParam();
  Catalogue().Missions[static_cast<size_t>(c.played)].Kills = 1;
  Open(c.played);
  ASSERT_TRUE(PlayUntil([&] { return Shown(Run().PassUI); }, 120));
  const int count = static_cast<int>(Catalogue().Missions.size());
  EXPECT_EQ(MissionsGamePlay::CurrentMissionIndex(), c.played + 1 < count ? c.played + 1 : 0);
  if (c.played + 1 < count) {
    EXPECT_FALSE(Catalogue().IsMissionLocked(c.played + 1));
  }
  Click(std::string(c.button) == "next" ? *Run().Pass_NextBtn : *Run().Pass_ResetBtn);
  world.Step();
  EXPECT_EQ(Run().CurrentMission->index, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Progression,
                         ::testing::Values(ProgressionCase{"NextAfterTwo", 2, "next", 3},
                                           ProgressionCase{"ReplayTwo", 2, "replay", 2},
                                           ProgressionCase{"NextAfterLastWrapsToFirst", 11, "next", 0},
                                           ProgressionCase{"ReplayLast", 11, "replay", 11}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Mission, RetryAfterALossKeepsTheMission) {
  Catalogue().Missions[3].MaxEntriesToFail = 1;
  Open(3);
  ASSERT_TRUE(WaitUntil([&] { return Shown(Run().FailedUI); }, 120));
  Click(*Run().Failed_ResetBtn);
  world.Step();
  EXPECT_EQ(Run().CurrentMission->index, 3);
  EXPECT_EQ(MissionsGamePlay::CurrentMissionIndex(), 3);
}

TEST_F(Mission, SoundEffectsPlayTheFirstExactMatchAndFollowTheScene) {
  Open(0);
  game::SFXManager* sfx = game::SFXManager::Instance();
  ASSERT_NE(sfx, nullptr);
  sfx->effects.insert(sfx->effects.begin() + 1,
                      {"failed", sfx->effects[0].soundClip, 0.25f});  // an earlier "failed"
  sfx->PlaySFX("failed");
  sfx->PlaySFX("Failed");  // case matters: no sound
  sfx->PlaySFX("nothing");
  auto& plays = world.Recorder().plays;
  ASSERT_FALSE(plays.empty());
  EXPECT_EQ(plays.back().clip, sfx->effects[0].soundClip->name);
  EXPECT_FLOAT_EQ(plays.back().volume, 0.25f);
  EXPECT_EQ(world.PlayCount("failed"), 0);
  Manager().RestartLevel();
  world.Step();
  game::SFXManager* fresh = game::SFXManager::Instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, sfx);
  const size_t before = plays.size();
  fresh->PlaySFX("failed");
  EXPECT_EQ(plays.size(), before + 1);
  EXPECT_EQ(plays.back().clip, "failed");
}

struct TimeCase {
  float seconds;
  const char* text;
};
class TimeText : public ::testing::TestWithParam<TimeCase> {};
TEST_P(TimeText, MinutesAndSecondsPadded) {
  EXPECT_EQ(MissionsGamePlay::Formatedtime(GetParam().seconds), GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(Table, TimeText,
                         ::testing::Values(TimeCase{0, "00:00"}, TimeCase{45.7f, "00:45"},
                                           TimeCase{75.9f, "01:15"}, TimeCase{90, "01:30"},
                                           TimeCase{3600, "60:00"}, TimeCase{6000, "100:00"}));

}  // namespace
}  // namespace e2e
