#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.hpp"
#include "tests/support/World.hpp"

namespace engine {
namespace {

// What game code sees of the input during its frame (the flags are cleared at the frame's end).
struct Seen {
  bool down, up, held, keyDown, keyUp, key;
  std::vector<Touch> touches;
};

struct InputProbe : Component {
  std::vector<Seen> frames;
  void Update() override {
    const InputState& in = Input::State();
    Seen s{in.GetMouseButtonDown(0),
           in.GetMouseButtonUp(0),
           in.GetMouseButton(0),
           in.GetKeyDown(Key::Space),
           in.GetKeyUp(Key::Space),
           in.GetKey(Key::Space),
           {}};
    for (int i = 0; i < in.TouchCount(); ++i) s.touches.push_back(in.GetTouch(i));
    frames.push_back(s);
  }
};

// A fresh engine with the probe already started.
struct ProbedWorld {
  ProbedWorld() : input(world.Engine().System<InputState>()) {
    probe = &world.Engine().CreateObject("Probe").AddComponent<InputProbe>();
    world.Step();
  }
  Seen Step() {
    world.Step();
    return probe->frames.back();
  }
  test::World world;
  InputState& input;
  InputProbe* probe;
};

// One frame of a button's life: the events queued before it ('D' down, 'U' up, in order) and
// the flags the game reads during it.
struct ButtonFrame {
  const char* events;
  bool down, up, held;
};

struct ButtonCase {
  const char* name;
  std::vector<ButtonFrame> frames;
};

class ButtonFlags : public ::testing::TestWithParam<ButtonCase> {};

// The mouse's left button and a key share the rules; each row runs on both.
TEST_P(ButtonFlags, HoldForExactlyTheFrameTheyHappen) {
  ProbedWorld w;
  InputState& input = w.input;
  int frame = 0;
  for (const ButtonFrame& f : GetParam().frames) {
    for (const char* e = f.events; *e; ++e) {
      if (*e == 'D') {
        input.QueuePointerDown({10, 20});
        input.QueueKeyDown(Key::Space);
      } else {
        input.QueuePointerUp({10, 20});
        input.QueueKeyUp(Key::Space);
      }
    }
    const Seen s = w.Step();
    ++frame;
    EXPECT_EQ(s.down, f.down) << "frame " << frame;
    EXPECT_EQ(s.up, f.up) << "frame " << frame;
    EXPECT_EQ(s.held, f.held) << "frame " << frame;
    EXPECT_EQ(s.keyDown, f.down) << "frame " << frame;
    EXPECT_EQ(s.keyUp, f.up) << "frame " << frame;
    EXPECT_EQ(s.key, f.held) << "frame " << frame;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ButtonFlags,
    ::testing::Values(ButtonCase{"PressHoldRelease",
                                 {{"D", 1, 0, 1}, {"", 0, 0, 1}, {"U", 0, 1, 0}, {"", 0, 0, 0}}},
                      // A quick click or a slow frame: both edges, nothing left held.
                      ButtonCase{"PressAndReleaseInOneFrame", {{"DU", 1, 1, 0}, {"", 0, 0, 0}}},
                      ButtonCase{"TwoClicksInOneFrame", {{"DUDU", 1, 1, 0}, {"", 0, 0, 0}}},
                      ButtonCase{"ReleaseAndPressAgainInOneFrame",
                                 {{"D", 1, 0, 1}, {"UD", 1, 1, 1}, {"", 0, 0, 1}, {"U", 0, 1, 0}}},
                      // A second down without an up between (a lost release) is no new press; nor is an up of
                      // a free button a release.
                      ButtonCase{"DownWhileHeld", {{"D", 1, 0, 1}, {"D", 0, 0, 1}}},
                      ButtonCase{"UpWhileFree", {{"U", 0, 0, 0}, {"", 0, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Touches, ATapWithinOneFrameIsSeenForThatFrameOnly) {
  ProbedWorld w;
  w.input.QueueTouchBegin(4, {100, 200});
  w.input.QueueTouchMove(4, {110, 200});
  w.input.QueueTouchEnd(4, {120, 200});
  const Seen tap = w.Step();
  ASSERT_EQ(tap.touches.size(), 1u);
  EXPECT_EQ(tap.touches[0].phase, TouchPhase::Ended);
  EXPECT_TRUE(tap.touches[0].began);
  EXPECT_EQ(tap.touches[0].position, Vec2(120, 200));
  EXPECT_TRUE(w.Step().touches.empty());
}

TEST(Touches, BeganHoldsForTheFirstFrameOfAHeldFinger) {
  ProbedWorld w;
  w.input.QueueTouchBegin(4, {100, 200});
  w.input.QueueTouchMove(4, {110, 200});  // moving in the frame it began keeps the Began phase
  const Seen first = w.Step();
  ASSERT_EQ(first.touches.size(), 1u);
  EXPECT_EQ(first.touches[0].phase, TouchPhase::Began);
  EXPECT_TRUE(first.touches[0].began);
  const Seen second = w.Step();
  ASSERT_EQ(second.touches.size(), 1u);
  EXPECT_EQ(second.touches[0].phase, TouchPhase::Stationary);
  EXPECT_FALSE(second.touches[0].began);
}

class Focus : public ::testing::Test {
 protected:
  Focus() {
    w.input.FocusChanged.Add([this](bool focused) { seen.push_back(focused); });
  }
  ProbedWorld w;
  std::vector<bool> seen;
};

TEST_F(Focus, ChangesArriveAtTheNextInputStepOnceEach) {
  NullPlatform& platform = w.world.Platform();
  EXPECT_TRUE(w.input.HasFocus());
  platform.NotifyFocus(false);
  platform.NotifyFocus(false);  // focus lost and then minimised: one change
  EXPECT_TRUE(seen.empty());
  w.Step();
  EXPECT_EQ(seen, std::vector<bool>{false});
  EXPECT_FALSE(w.input.HasFocus());
  w.Step();
  EXPECT_EQ(seen.size(), 1u);
  // To the background and back between two frames (a phone frozen meanwhile): still seen.
  platform.NotifyFocus(true);
  w.Step();
  platform.NotifyFocus(false);
  platform.NotifyFocus(true);
  w.Step();
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
  EXPECT_TRUE(w.input.HasFocus());
}

TEST_F(Focus, LosingItLetsGoOfEverythingHeld) {
  w.input.QueuePointerDown({10, 10});
  w.input.QueueKeyDown(Key::Space);
  w.input.QueueTouchBegin(1, {50, 50});
  w.Step();
  w.world.Platform().NotifyFocus(false);
  const Seen lost = w.Step();
  EXPECT_FALSE(lost.held);
  EXPECT_TRUE(lost.up);
  EXPECT_FALSE(lost.key);
  EXPECT_TRUE(lost.keyUp);
  ASSERT_EQ(lost.touches.size(), 1u);
  EXPECT_EQ(lost.touches[0].phase, TouchPhase::Canceled);
  EXPECT_TRUE(w.Step().touches.empty());
  // The release the window never heard does not swallow the next press.
  w.world.Platform().NotifyFocus(true);
  w.input.QueuePointerDown({10, 10});
  EXPECT_TRUE(w.Step().down);
}

TEST_F(Focus, APhoneHeldUprightIsAwayOfItsOwnUntilTurnedBack) {
  NullPlatform& platform = w.world.Platform();
  platform.screenSize = {1170, 2532};
  w.Step();
  EXPECT_TRUE(seen.empty());  // a tall desktop window is no upright phone
  platform.mobile = true;
  w.Step();
  EXPECT_EQ(seen, std::vector<bool>{false});
  platform.NotifyFocus(false);
  w.Step();
  platform.screenSize = {2532, 1170};  // turned while unfocused: still away
  w.Step();
  EXPECT_EQ(seen, std::vector<bool>{false});
  platform.NotifyFocus(true);
  w.Step();
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace engine
