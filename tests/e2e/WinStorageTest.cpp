#include "tests/e2e/MissionFixture.hpp"

using game::Currencies;
using game::CurrencyManagement;
using game::MissionsGamePlay;

namespace e2e {
namespace {

// A player who leaves while the success panel is still waiting keeps the whole win: the next
// mission, its unlock and the reward, paid once. The pause panel no longer opens once the run is
// won, so the scene is left the way every way out leaves it (closing the game tears it down too).
TEST_F(Mission, LeavingDuringTheSuccessDelayKeepsTheWholeWin) {
  Open(0);
  ASSERT_TRUE(PlayUntil([&] { return Run().MissionCompleted; }, 300));
  ASSERT_EQ(Run().completionStatus, game::MissionsCompletionStatus::Won);
  const int reward = Run().Reward;
  ASSERT_GT(reward, 0);
  int notices = 0;
  const auto listener = CurrencyManagement::OnCurrencyChange().Add([&] { ++notices; });
  world.Step();
  ASSERT_FALSE(Shown(Run().PassUI)) << "the success panel's delay is over too early for this test";
  Manager().GoToMenu();
  ASSERT_TRUE(WaitUntil([&] { return world.Engine().ActiveScene().Name() == "Menu"; }, 5));
  world.StepSeconds(3);
  EXPECT_EQ(CurrencyManagement::Get(Currencies::Money),
            CurrencyManagement::StartingBalance(Currencies::Money) + reward);
  EXPECT_EQ(notices, 0) << "the reward was paid again after the win was stored";
  EXPECT_EQ(MissionsGamePlay::CurrentMissionIndex(), 1);
  EXPECT_FALSE(Catalogue().IsMissionLocked(1));
  CurrencyManagement::OnCurrencyChange().Remove(listener);
}

}  // namespace
}  // namespace e2e
