// The campaign bot wins missions and buys guns and upgrades between them; the process is killed at
// random moments of that sequence. After each restart the saved game must be one that the same run,
// left alone, passes through between two of its steps: every step that completed is there, none is
// stored in part and nothing is paid twice. A whole campaign, killed again and again and continued
// after each restart, must end with every coin it earned less what it owns. Own test program: it
// stands between the engine and SQLite.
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

#include "engine/scene/AssetDatabase.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/bot/CampaignBot.hpp"
#include "game/garage/Weapon.hpp"
#include "game/garage/Weapons.hpp"
#include "game/missions/MissionsGamePlay.hpp"
#include "game/missions/MissionsList.hpp"
#include "game/persistence/CurrencyManagement.hpp"
#include "game/persistence/PrefsStore.hpp"
#include "tests/support/GameOptions.hpp"
#include "tests/support/World.hpp"

namespace {

long stepsBeforeKill = -1;                   // child: database steps left before it kills itself
std::vector<std::string>* states = nullptr;  // reference run: every committed state, in order
const char* snapshotPath = nullptr;
bool snapshotting = false;
int rewardsPipe = -1;  // child: where each win's reward is written before any of its writes

std::string Committed(const char* path);
void NoteReward();

}  // namespace

// Every statement goes through here (linked ahead of libsqlite3): the child dies right after a chosen
// one; the reference run notes what the file holds after each.
extern "C" int sqlite3_step(sqlite3_stmt* stmt) {
  using Step = int (*)(sqlite3_stmt*);
  static const Step real = reinterpret_cast<Step>(dlsym(RTLD_NEXT, "sqlite3_step"));
  if (rewardsPipe >= 0) NoteReward();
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

// A won mission's reward as drawn, noted ahead of the step about to run: a win cannot be stored
// before the parent knows what it paid. A mission whose win was not stored notes its next one later.
struct Reward {
  int mission = -1, coins = 0;
};
void NoteReward() {
  static Reward noted;
  const game::MissionsGamePlay* run = game::MissionsGamePlay::INSTENCE.Get();
  if (!run || !run->Outcome().won || !run->CurrentMission) return;
  const Reward now{run->CurrentMission->index, run->Reward};
  if (now.mission == noted.mission && now.coins == noted.coins) return;
  noted = now;
  if (write(rewardsPipe, &now, sizeof now) != sizeof now) _exit(6);
}

constexpr int kAttempts = 3;  // missions played (with the shopping before each)
struct Enough {};

// Plays `attempts` missions with shopping (0: to the campaign's end) from the stored one;
// `acknowledged`, when given, runs after each has ended and been stored. With `killAfterOpening` not
// negative, the process dies after that many database steps counted from the game's opening.
void PlayCampaign(const std::string& prefsPath, const std::function<void()>& acknowledged,
                  int attempts = kAttempts, long killAfterOpening = -1) {
  test::World world(test::GameOptions(), prefsPath);
  if (killAfterOpening >= 0) stepsBeforeKill = killAfterOpening;
  game::CampaignBot bot(world.Engine(), [&] { world.Step(); });
  int played = 0;
  try {
    bot.Run([&](const game::CampaignAttempt&) {
      if (acknowledged) acknowledged();
      if (++played == attempts) throw Enough{};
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
    { test::World restart(test::GameOptions(), prefsPath); }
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

// What the garage sells and the campaign pays, read once from the game's own scenes and data.
struct Catalogue {
  std::vector<game::WeaponObject> guns;
  std::vector<game::UpgradeItem> upgrades;
  int missions = 0;

  static Catalogue Read() {
    test::World world(test::GameOptions());
    engine::SceneManager::LoadScene(0);
    world.Step();
    world.Get("Garage").SetActive(true);  // the garage lists the guns when it opens
    world.StepSeconds(0.2f);
    const game::Weapons& garage = world.Get<game::Weapons>("Garage");
    return {
        garage.WeaponsList(), garage.Upgrades,
        static_cast<int>(engine::Assets().Load<game::MissionsList>("data/missions.json")->Missions.size())};
  }

  static bool Won(int mission) {
    return !game::PrefsStore::GetBool(game::MissionsList::LockKey(mission + 1), true);
  }

  /// What the active storage holds as bought, priced in `currency`.
  int Spent(game::Currencies currency) const {
    int spent = 0;
    for (const game::WeaponObject& gun : guns) {
      if (gun.PriceType == currency && gun.DefaultLockStatus && !gun.IsLocked()) spent += gun.Price;
      for (const game::UpgradeItem& u : upgrades) {
        if (u.CurrencyUsed != currency) continue;
        const int level = game::PrefsStore::GetInt(
            game::UpgradeItem::UpgradeKey(gun.UpgradesComponent->ID(), u.TypeOfUpgrade), 0);
        for (int l = 0; l < level; ++l)
          spent +=
              game::UpgradeItem::PriceAt(u.PricePerUpgrade, u.PercentageOnLevels, u.ExtraChargePerLevel, l);
      }
    }
    return spent;
  }
};

TEST(CampaignKill, AWholeCampaignKilledAtRandomMomentsEndsWithEveryCoinEarnedLessWhatItOwns) {
  const Catalogue catalogue = Catalogue::Read();
  ASSERT_GT(catalogue.missions, 0);
  const std::string prefsPath = test::TempPath("whole-campaign.db");
  // A counting pass tells how many database steps a whole campaign takes.
  Remove(prefsPath);
  stepsBeforeKill = std::numeric_limits<long>::max();
  PlayCampaign(prefsPath, {}, 0);
  const long totalSteps = std::numeric_limits<long>::max() - stepsBeforeKill;
  stepsBeforeKill = -1;
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  SCOPED_TRACE("kill moments drawn with seed " + std::to_string(seed));
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE("campaign " + std::to_string(run));
    Remove(prefsPath);
    std::vector<int> rewards(static_cast<std::size_t>(catalogue.missions), -1);  // the last drawn per mission
    int kills = 0;
    bool finished = false;
    for (int restarts = 0; !finished; ++restarts) {
      ASSERT_LT(restarts, 200) << "the campaign never ended";
      // Mostly within a mission or two of play after the opening, so that each restart goes on.
      const long killAt = std::uniform_int_distribution<long>(0, totalSteps / 4)(random);
      int fds[2];
      ASSERT_EQ(pipe(fds), 0);
      std::fflush(stdout);  // nothing buffered is printed again by the child
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        close(fds[0]);
        rewardsPipe = fds[1];
        PlayCampaign(prefsPath, {}, 0, killAt);
        _exit(0);
      }
      close(fds[1]);
      Reward noted;
      while (read(fds[0], &noted, sizeof noted) == sizeof noted) {
        ASSERT_TRUE(noted.mission >= 0 && noted.mission < catalogue.missions) << noted.mission;
        rewards[static_cast<std::size_t>(noted.mission)] = noted.coins;
      }
      close(fds[0]);
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
      ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
          << "exit status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
      kills += killed;
      SCOPED_TRACE(killed ? "killed after database step " + std::to_string(killAt) : "not killed");

      // Restarted as the player would, the save holds exactly what was earned less what is owned.
      test::World restart(test::GameOptions(), prefsPath);
      int earned = 0;
      for (int m = 0; m < catalogue.missions; ++m) {
        if (!Catalogue::Won(m)) continue;
        ASSERT_GE(rewards[static_cast<std::size_t>(m)], 0)
            << "mission " << m << " won without a reward drawn";
        earned += rewards[static_cast<std::size_t>(m)];
      }
      using game::Currencies;
      using game::CurrencyManagement;
      // A balance never stored is the starting one.
      const int coins = CurrencyManagement::StartingBalance(Currencies::Money);
      const int diamonds = CurrencyManagement::StartingBalance(Currencies::Diamonds);
      EXPECT_EQ(CurrencyManagement::Get(Currencies::Money, coins),
                coins + earned - catalogue.Spent(Currencies::Money));
      EXPECT_EQ(CurrencyManagement::Get(Currencies::Diamonds, diamonds),
                diamonds - catalogue.Spent(Currencies::Diamonds));
      finished = Catalogue::Won(catalogue.missions - 1);
      if (::testing::Test::HasFailure()) return;
    }
    std::printf("campaign %d: %d kills\n", run, kills);
  }
}

}  // namespace
