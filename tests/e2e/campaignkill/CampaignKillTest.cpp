// The campaign bot wins missions and buys guns and upgrades between them; the process is killed at
// random moments of that sequence. After each restart the saved game must be one that the same run,
// left alone, passes through between two of its steps: every step that completed is there, none is
// stored in part and nothing is paid twice. Own test program: it stands between the engine and SQLite.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "game/bot/CampaignBot.hpp"
#include "tests/support/World.hpp"

namespace {

long stepsBeforeKill = -1;                   // child: database steps left before it kills itself
std::vector<std::string>* states = nullptr;  // reference run: every committed state, in order
const char* snapshotPath = nullptr;
bool snapshotting = false;

std::string Committed(const char* path);

}  // namespace

// Every statement goes through here (linked ahead of libsqlite3): the child dies right after a chosen
// one; the reference run notes what the file holds after each.
extern "C" int sqlite3_step(sqlite3_stmt* stmt) {
  using Step = int (*)(sqlite3_stmt*);
  static const Step real = reinterpret_cast<Step>(dlsym(RTLD_NEXT, "sqlite3_step"));
  const int rc = real(stmt);
  if (stepsBeforeKill >= 0 && stepsBeforeKill-- == 0) raise(SIGKILL);
  if (states != nullptr && !snapshotting) {
    snapshotting = true;
    std::string now = Committed(snapshotPath);
    if (states->empty() || states->back() != now) states->push_back(std::move(now));
    snapshotting = false;
  }
  return rc;
}

namespace {

// What another reader of the file sees: the committed rows only, in key order.
std::string Committed(const char* path) {
  sqlite3* db = nullptr;
  std::string rows;
  if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key || '=' || kind || ':' || quote(value) FROM prefs ORDER BY key", -1,
                           &stmt, nullptr) == SQLITE_OK)
      while (sqlite3_step(stmt) == SQLITE_ROW)
        rows += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)) + std::string("\n");
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return rows;
}

constexpr int kAttempts = 3;  // missions played (with the shopping before each)
struct Enough {};

engine::EngineOptions Options(const std::string& prefsPath) {
  engine::EngineOptions o;
  o.buildList = {{"Menu", "scenes/menu.json"}, {"Game", "scenes/game.json"}};
  o.prefsPath = prefsPath;
  return o;
}

// Plays kAttempts missions with shopping; `acknowledged` runs after each has ended and been stored.
void PlayCampaign(const std::string& prefsPath, const std::function<void()>& acknowledged) {
  test::World world(Options(prefsPath));
  game::CampaignBot bot(world.Engine(), [&] { world.Step(); });
  int attempts = 0;
  try {
    bot.Run([&](const game::CampaignAttempt&) {
      acknowledged();
      if (++attempts == kAttempts) throw Enough{};
    });
  } catch (const Enough&) {
  }
}

void Remove(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm", ".lock"}) std::filesystem::remove(path + suffix);
}

TEST(CampaignKill, AKillAtAnyMomentOfWinsAndPurchasesKeepsEveryCompletedStepPaidOnce) {
  const std::string prefsPath = test::TempPath("campaign-kill.db");
  Remove(prefsPath);
  // The run left alone: its committed states, and which of them each acknowledgement had reached.
  std::vector<std::string> reference;
  std::vector<std::size_t> acknowledgedAt;
  long totalSteps = 0;
  {
    snapshotPath = prefsPath.c_str();
    states = &reference;
    stepsBeforeKill = -1;
    PlayCampaign(prefsPath, [&] { acknowledgedAt.push_back(reference.size() - 1); });
    states = nullptr;
  }
  ASSERT_EQ(acknowledgedAt.size(), static_cast<std::size_t>(kAttempts));
  // A counting pass tells how many database steps the sequence takes.
  Remove(prefsPath);
  {
    stepsBeforeKill = std::numeric_limits<long>::max();
    PlayCampaign(prefsPath, [] {});
    totalSteps = std::numeric_limits<long>::max() - stepsBeforeKill;
    stepsBeforeKill = -1;
  }
  ASSERT_GT(totalSteps, kAttempts * 3) << "too few writes for wins and purchases";

  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  SCOPED_TRACE("kill moments drawn with seed " + std::to_string(seed));
  for (int round = 0; round < 12; ++round) {
    Remove(prefsPath);
    const long killAt = std::uniform_int_distribution<long>(0, totalSteps - 1)(random);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      stepsBeforeKill = killAt;
      PlayCampaign(prefsPath, [&] {
        const char ack = 1;
        if (write(fds[1], &ack, 1) != 1) _exit(4);
      });
      _exit(0);
    }
    close(fds[1]);
    int acks = 0;
    char ack = 0;
    while (read(fds[0], &ack, 1) == 1) ++acks;
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    SCOPED_TRACE("killed after database step " + std::to_string(killAt) + " of " +
                 std::to_string(totalSteps));
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the run ended before its kill";

    // Restarting the game opens the file as the player would; what it then holds is compared.
    { test::World restart(Options(prefsPath)); }
    const std::string stored = Committed(prefsPath.c_str());
    const auto at = std::find(reference.begin(), reference.end(), stored);
    ASSERT_NE(at, reference.end())
        << "a state the run never passes through (a step stored in part or twice):\n"
        << stored;
    if (acks > 0) {
      EXPECT_GE(static_cast<std::size_t>(at - reference.begin()),
                acknowledgedAt[static_cast<std::size_t>(acks - 1)])
          << "a mission that had ended and been acknowledged is missing";
    }
  }
}

}  // namespace
