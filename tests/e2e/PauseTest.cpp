// The pause panel of the real gameplay scene, worked by pointer clicks.
#include "tests/e2e/MissionFixture.hpp"

namespace e2e {
namespace {

class Pause : public Mission, public ::testing::WithParamInterface<const char*> {
 protected:
  bool Paused() { return Manager().IsPaused; }
  /// The button that ends the pause in this row: the pause button again or the resume button.
  engine::Button& Resumer() {
    const std::string which = GetParam();
    return which == "PauseButton" ? *Manager().UIButtons.PauseButton : *Manager().UIButtons.Paused_ResumeBtn;
  }
};

TEST_P(Pause, ASecondPressResumesPlayAndTimeStandsStillBetween) {
  Open(0);
  ASSERT_TRUE(WaitUntil([&] { return !Run().SpawnedEnemies.empty(); }, 5));
  engine::Ref<engine::GameObject> enemy = Run().SpawnedEnemies.front();
  for (int round = 1; round <= 2; ++round) {
    Click(*Manager().UIButtons.PauseButton);
    ASSERT_TRUE(Paused()) << "round " << round;
    EXPECT_TRUE(Shown(Manager().PauseUI));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    const engine::Vec3 at = enemy->GetTransform().Position();
    world.StepSeconds(1);
    EXPECT_EQ(enemy->GetTransform().Position(), at);
    Click(Resumer());
    ASSERT_FALSE(Paused()) << "round " << round;
    EXPECT_FALSE(Shown(Manager().PauseUI));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    world.StepSeconds(1);
    EXPECT_NE(enemy->GetTransform().Position(), at);
  }
}

INSTANTIATE_TEST_SUITE_P(By, Pause, ::testing::Values("PauseButton", "ResumeButton"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace e2e
