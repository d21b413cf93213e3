// Presses on the battle's buttons and panels belong to the UI: they neither fire nor steer.
#include "engine/ui/UiSystem.hpp"
#include "game/battle/BulletController.hpp"
#include "game/battle/GuidedStart.hpp"
#include "game/battle/InputManager.hpp"
#include "tests/e2e/MissionFixture.hpp"

using engine::Vec2;
using game::InputManager;

namespace e2e {
namespace {

class UiPress : public Mission {
 protected:
  engine::InputState& Input() { return world.Engine().System<engine::InputState>(); }
  void Down(Vec2 p, bool touch, int finger = 1) {
    if (touch)
      Input().QueueTouchBegin(finger, p);
    else
      Input().QueuePointerDown(p);
  }
  void Up(Vec2 p, bool touch, int finger = 1) {
    if (touch)
      Input().QueueTouchEnd(finger, p);
    else
      Input().QueuePointerUp(p);
  }
  /// Nothing fires or steers in this frame, nothing has been shot, the character has not moved.
  void ExpectNoPlay(const char* when) {
    EXPECT_FALSE(InputManager::Attack()) << when;
    EXPECT_EQ(InputManager::CurrentInput(), 0) << when;
    EXPECT_TRUE(world.Engine().FindObjectsOfType<game::BulletController>().empty()) << when;
    EXPECT_EQ(Player().GetTransform().Position().x, startX) << when;
  }
  float startX = 0;
};

enum class Target { PauseButton, ResumeButton, PausePanelBackdrop, FailPanelBackdrop };
constexpr const char* kTargetNames[] = {"PauseButton", "ResumeButton", "PausePanelBackdrop",
                                        "FailPanelBackdrop"};

void PrintTo(Target t, std::ostream* os) { *os << kTargetNames[static_cast<int>(t)]; }

// What is pressed, with a touch or the mouse, and held for a while or tapped within one frame.
using PressCase = std::tuple<Target, bool, bool>;

std::string PressName(const ::testing::TestParamInfo<PressCase>& info) {
  const auto& [target, touch, quick] = info.param;
  return std::string(kTargetNames[static_cast<int>(target)]) + (touch ? "Touch" : "Mouse") +
         (quick ? "Tap" : "Held");
}

class UiPressOn : public UiPress, public ::testing::WithParamInterface<PressCase> {};

TEST_P(UiPressOn, NeitherFiresNorSteersFromPressToRelease) {
  const auto [target, touch, quick] = GetParam();
  world.Platform().mobile = touch;
  Open(0);
  world.Step(5);
  engine::GameObject* object = nullptr;
  switch (target) {
    case Target::PauseButton:
      object = &Manager().UIButtons.PauseButton->Owner();
      break;
    case Target::ResumeButton:
      Click(*Manager().UIButtons.PauseButton);
      object = &Manager().UIButtons.Paused_ResumeBtn->Owner();
      break;
    case Target::PausePanelBackdrop:
      Click(*Manager().UIButtons.PauseButton);
      object = Manager().PauseUI.Get();
      break;
    case Target::FailPanelBackdrop:
      Run().completionStatus = game::MissionsCompletionStatus::Lost;
      Run().MissionAccomplished();
      ASSERT_TRUE(WaitUntil([&] { return Shown(Run().FailedUI); }, Run().DelayBeforeFailedUI + 1));
      object = Run().FailedUI.Get();
      break;
  }
  ASSERT_NE(object, nullptr);
  world.Step();  // the set-up's click is let go
  // A backdrop is pressed near its corner, clear of the window in its middle.
  const engine::Rect rect = engine::RectTransform::ScreenRectOf(*object);
  const Vec2 p = object->GetComponent<engine::Button>() ? rect.Center() : Vec2(rect.x + 30, rect.y + 30);
  ASSERT_EQ(engine::UiSystem::Get().Raycast(p), object) << "the press lands on the target itself";
  startX = Player().GetTransform().Position().x;
  const bool wasPaused = Manager().IsPaused;

  Down(p, touch);
  if (quick) Up(p, touch);
  world.Step();
  ExpectNoPlay("in the frame of the press");
  if (!quick) {
    world.Step(30);
    ExpectNoPlay("while held");
    Up(p, touch);
    world.Step();
    ExpectNoPlay("in the frame of the release");
  }
  world.Step(2);
  ExpectNoPlay("after the release");
  // The press was still the UI's: a button did its job.
  const bool toggles = target == Target::PauseButton || target == Target::ResumeButton;
  EXPECT_EQ(Manager().IsPaused, toggles ? !wasPaused : wasPaused);
}

INSTANTIATE_TEST_SUITE_P(Table, UiPressOn,
                         ::testing::Combine(::testing::Values(Target::PauseButton, Target::ResumeButton,
                                                              Target::PausePanelBackdrop,
                                                              Target::FailPanelBackdrop),
                                            ::testing::Bool(), ::testing::Bool()),
                         PressName);

// The HUD shows, it does not take presses: in the first seconds of a mission, with the start
// banner and a new player's guided start up, a tap on anything the battle draws but the pause
// button and the guided start's skip control fires.
TEST_F(UiPress, ATapOnTheHudButThePauseButtonPlays) {
  Open(0);
  const engine::Rect button = engine::RectTransform::ScreenRectOf(Manager().UIButtons.PauseButton->Owner());
  const game::GuidedStart& guide = world.Get<game::GuidedStart>("GuidedStart");
  ASSERT_TRUE(guide.Hint->ActiveInHierarchy());
  const engine::Rect skip = engine::RectTransform::ScreenRectOf(guide.SkipButton->Owner());
  const std::vector<engine::UiDrawable> drawn = engine::UiSystem::Get().Drawables();
  ASSERT_GT(drawn.size(), 5u) << "the HUD is up";
  for (const engine::UiDrawable& d : drawn) {
    const Vec2 p = d.rect.Center();
    if (button.Contains(p) || skip.Contains(p)) continue;
    Down(p, false);
    Up(p, false);
    world.Step();
    const engine::GameObject* hit = engine::UiSystem::Get().Raycast(p);
    EXPECT_TRUE(InputManager::Attack()) << "a tap on " << d.graphic->Owner().Name() << " at " << p.x << ", "
                                        << p.y << " (topmost target: " << (hit ? hit->Name() : "none") << ")";
  }
  EXPECT_FALSE(Manager().IsPaused);
}

TEST_F(UiPress, AFingerOnTheLaneStillPlaysWhileAnotherRestsOnTheUi) {
  world.Platform().mobile = true;
  Open(0);
  world.Step(5);
  const Vec2 button = engine::RectTransform::ScreenRectOf(Manager().UIButtons.PauseButton->Owner()).Center();
  Down(button, true, 1);
  world.Step();
  startX = Player().GetTransform().Position().x;
  Down({480, 300}, true, 2);  // a quarter of the way in from the left, on the lane
  world.Step();
  EXPECT_TRUE(InputManager::Attack());
  EXPECT_FLOAT_EQ(InputManager::CurrentInput(), -0.5f) << "steered by the finger on the lane";
  world.StepSeconds(0.5f);
  EXPECT_LT(Player().GetTransform().Position().x, startX);
  Up({480, 300}, true, 2);
  world.Step();
  EXPECT_FALSE(InputManager::Attack()) << "the finger on the button never plays";
  EXPECT_EQ(InputManager::CurrentInput(), 0);
  EXPECT_FALSE(Manager().IsPaused);
  Up(button, true, 1);
  world.Step();
  EXPECT_TRUE(Manager().IsPaused) << "lifted over the pause button, it clicks it";
}

}  // namespace
}  // namespace e2e
