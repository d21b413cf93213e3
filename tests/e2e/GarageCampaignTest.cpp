// The whole campaign, played by the campaign bot: winnable when the rewards are spent in the
// garage, and not when nothing is bought.
#include <gtest/gtest.h>

#include <iostream>

#include "game/bot/CampaignBot.hpp"
#include "tests/e2e/MissionFixture.hpp"

namespace e2e {
namespace {

// A fresh install: the currency seeds its own starting balances on their first use.
class Campaign : public ::testing::Test {
 protected:
  Campaign() : world(GameOptions()) {}
  std::vector<game::CampaignAttempt> Play(bool buys) {
    game::CampaignBot bot(world.Engine(), [&] { world.Step(); });
    bot.buys = buys;
    std::vector<game::CampaignAttempt> attempts;
    bot.Run([&](const game::CampaignAttempt& a) {
      std::cout << a.Line() << "\n";
      attempts.push_back(a);
    });
    return attempts;
  }
  int Missions() {
    return static_cast<int>(engine::Assets().Load<game::MissionsList>("data/missions.json")->Missions.size());
  }
  test::World world;
};

TEST_F(Campaign, ABotThatSpendsItsRewardsWinsEveryMissionWithinItsRetries) {
  const std::vector<game::CampaignAttempt> attempts = Play(true);
  ASSERT_FALSE(attempts.empty());
  const game::CampaignAttempt& last = attempts.back();
  EXPECT_TRUE(last.won);
  EXPECT_EQ(last.mission, Missions() - 1);
  for (const game::CampaignAttempt& a : attempts) EXPECT_LE(a.attempt, 4) << a.Line();
  EXPECT_NE(last.gun, attempts.front().gun) << "the campaign was won without buying a gun";
}

TEST_F(Campaign, ABotThatBuysNothingGetsStuckInTheSecondHalf) {
  const std::vector<game::CampaignAttempt> attempts = Play(false);
  ASSERT_FALSE(attempts.empty());
  const game::CampaignAttempt& last = attempts.back();
  EXPECT_FALSE(last.won);
  EXPECT_EQ(last.attempt, 4);
  EXPECT_GE(last.mission, Missions() / 2);
}

}  // namespace
}  // namespace e2e
