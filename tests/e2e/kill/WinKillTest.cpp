// A win is killed at every step it takes in the preference database, from the kill before the
// target until its success panel; each time the database is reopened and must hold either nothing of
// the win or all of it. Own test program: it stands between the engine and SQLite.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/scene/AssetDatabase.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/bot/AutoplayBot.hpp"
#include "game/missions/MissionsGamePlay.hpp"
#include "game/persistence/CurrencyManagement.hpp"
#include "tests/e2e/kill/Faults.hpp"
#include "tests/support/GameOptions.hpp"
#include "tests/support/World.hpp"

namespace {

// The child: plays the first mission up to one kill short of its target, then is killed after
// `steps` + 1 more database steps; exits 0 when the success panel shows first.
[[noreturn]] void PlayAndDie(const std::string& prefsPath, long steps) {
  {
    test::World world(test::GameOptions(), prefsPath);
    game::AutoplayBot bot;
    engine::SceneManager::LoadScene("Game");
    world.Step();
    game::MissionsGamePlay& run = *game::MissionsGamePlay::INSTENCE;
    const int target = run.CurrentMission->Kills;
    auto play = [&](auto done) {
      for (int f = 0; f < 300 * 60 && !done(); ++f) {
        bot.Drive(world.Engine());
        world.Step();
      }
      return done();
    };
    if (!play([&] { return run.KillsCount == target - 1; })) _exit(3);
    faults::KillAfterSteps(steps);
    if (!play([&] {
          const game::MissionOutcome outcome = run.Outcome();
          return outcome.won && outcome.shown;
        }))
      _exit(4);
  }
  _exit(0);
}

struct Stored {
  int position;
  bool unlocked;
  int coins;
};

Stored Reopen(const std::string& prefsPath) {
  test::World world(test::GameOptions(), prefsPath);
  const auto catalogue = engine::Assets().Load<game::MissionsList>("data/missions.json");
  return {game::MissionsGamePlay::CurrentMissionIndex(), !catalogue->IsMissionLocked(1),
          game::CurrencyManagement::Get(game::Currencies::Money)};
}

TEST(WinKill, AKillAtAnyStepOfAWinStoresNoneOrAllOfIt) {
  const std::string prefsPath = test::TempPath("win-kill.db");
  int none = 0, whole = 0;
  for (long steps = 0;; ++steps) {
    ASSERT_LT(steps, 5000) << "the win never finished";
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(prefsPath + suffix);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) PlayAndDie(prefsPath, steps);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << "the player stopped before the win; exit status "
        << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    const Stored s = Reopen(prefsPath);
    SCOPED_TRACE(killed ? "killed after database step " + std::to_string(steps) : "not killed");
    const int start = game::CurrencyManagement::StartingBalance(game::Currencies::Money);
    if (s.position == 0 && !s.unlocked && s.coins == start) {
      EXPECT_TRUE(killed) << "a finished win stored nothing";
      ++none;
    } else {
      EXPECT_EQ(s.position, 1);
      EXPECT_TRUE(s.unlocked);
      EXPECT_GT(s.coins, start);
      whole += killed;
    }
    if (!killed) break;  // the panel showed before the kill: every step of the win was covered
  }
  // Kills landed on both sides of the moment the win was stored.
  EXPECT_GT(none, 0);
  EXPECT_GT(whole, 0);
  std::printf("killed at %d steps before the win was stored and %d after\n", none, whole);
}

}  // namespace
