// Missions won while another process takes the saved game's write lock for three seconds at a time,
// at several moments of each mission: every reward is stored, none is lost or paid twice.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/prefs/Prefs.hpp"
#include "game/bot/CampaignBot.hpp"
#include "game/missions/MissionsGamePlay.hpp"
#include "game/persistence/CurrencyManagement.hpp"
#include "tests/support/Faults.hpp"
#include "tests/support/GameOptions.hpp"
#include "tests/support/World.hpp"

namespace {

// When, in a mission, the other process takes the lock.
struct Moment {
  const char* name;
  std::function<bool(engine::Engine&)> now;
};

game::MissionsGamePlay* Battle(engine::Engine& engine) {
  return engine.ActiveScene().Name() == "Game" ? game::MissionsGamePlay::INSTENCE.Get() : nullptr;
}

struct Enough {};

TEST(ContendedWrites, EveryRewardIsStoredWhileAnotherProcessHoldsTheWriteLockAtTimes) {
  const Moment moments[] = {
      {"one kill short of the target, so the win is stored during the hold",
       [](engine::Engine& e) {
         game::MissionsGamePlay* run = Battle(e);
         return run != nullptr && run->CurrentMission != nullptr &&
                run->KillsCount == run->CurrentMission->Kills - 1;
       }},
      {"as the battle starts", [](engine::Engine& e) { return Battle(e) != nullptr; }},
      {"as the success panel shows",
       [](engine::Engine& e) {
         game::MissionsGamePlay* run = Battle(e);
         return run != nullptr && run->PassUI && run->PassUI->ActiveSelf();
       }},
      {"half-way to the target",
       [](engine::Engine& e) {
         game::MissionsGamePlay* run = Battle(e);
         return run != nullptr && run->CurrentMission != nullptr &&
                run->KillsCount == run->CurrentMission->Kills / 2;
       }},
  };
  const std::string prefsPath = test::TempPath("contended.db");
  for (const char* suffix : {"", "-wal", "-shm", ".lock"}) std::filesystem::remove(prefsPath + suffix);
  test::LockHolder other(prefsPath);  // started before the game opens the file

  int rewards = 0, position = -1;
  std::size_t holds = 0;  // the holds so far take the moments in turn
  {
    test::World world(test::GameOptions(), prefsPath);
    engine::Log::Clear();
    // Each hold lasts three seconds, and the game has the file to itself for two more after it.
    auto nextHold = std::chrono::steady_clock::now();
    game::CampaignBot bot(world.Engine(), [&] {
      world.Step();
      const Moment& moment = moments[holds % std::size(moments)];
      if (std::chrono::steady_clock::now() >= nextHold && moment.now(world.Engine())) {
        SCOPED_TRACE(moment.name);
        ASSERT_TRUE(other.Hold(3000));
        nextHold = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        ++holds;
      }
    });
    bot.buys = false;  // the balance is then the starting one plus the rewards, exactly
    // Without buying, the bot wins the first two missions: it plays them again until every moment
    // had its hold.
    for (int run = 0; run < 30 && holds <= std::size(moments); ++run) {
      game::MissionsGamePlay::SetCurrentMissionIndex(0);
      try {
        bot.Run([&](const game::CampaignAttempt& a) {
          rewards += a.won ? a.reward : 0;
          if (a.mission >= 1 || holds > std::size(moments)) throw Enough{};
        });
      } catch (const Enough&) {
      }
    }
    ASSERT_GT(holds, std::size(moments)) << "the campaign ended before every moment had its hold";
    EXPECT_TRUE(engine::Log::Contains("it is locked by another process")) << "no write met the hold";
    // Once the other process lets go, the game stores what it kept within a second or so, as it plays.
    other.Release();
    world.StepSeconds(1);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!engine::Prefs().Unsaved().empty() && std::chrono::steady_clock::now() < until) world.Step();
    EXPECT_EQ(engine::Prefs().Unsaved(), "");
    position = game::MissionsGamePlay::CurrentMissionIndex();
  }
  ASSERT_GT(rewards, 0);

  test::World restart(test::GameOptions(), prefsPath);
  const int start = game::CurrencyManagement::StartingBalance(game::Currencies::Money);
  EXPECT_EQ(game::CurrencyManagement::Get(game::Currencies::Money), start + rewards);
  EXPECT_EQ(game::MissionsGamePlay::CurrentMissionIndex(), position);
}

}  // namespace
