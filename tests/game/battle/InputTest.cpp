#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.hpp"
#include "game/battle/InputManager.hpp"
#include "tests/support/World.hpp"

using engine::Vec2;
using game::InputManager;

namespace {

struct TouchCase {
  const char* name;
  float x;  // where the finger goes down, screen pixels on a 1920 px wide screen
  float steering;
};

// Where the finger of every row slides to while held, and the steering there.
constexpr float kSlideX = 1440;
constexpr float kSlideSteering = 0.5f;

class TouchSteering : public ::testing::TestWithParam<TouchCase> {};

TEST_P(TouchSteering, FollowsTheHeldFingerAsItSlides) {
  test::World world;
  world.Platform().mobile = true;
  world.Engine().CreateObject("Input").AddComponent<InputManager>();
  world.Step();
  auto& input = engine::Input::State();
  input.QueueTouchBegin(1, {GetParam().x, 500});
  world.Step();
  EXPECT_TRUE(InputManager::Attack());
  EXPECT_FLOAT_EQ(InputManager::CurrentInput(), GetParam().steering);
  input.QueueTouchMove(1, {kSlideX, 500});
  world.Step();
  EXPECT_TRUE(InputManager::Attack());
  EXPECT_FLOAT_EQ(InputManager::CurrentInput(), kSlideSteering);
  world.Step();  // a finger held still keeps its place
  EXPECT_FLOAT_EQ(InputManager::CurrentInput(), kSlideSteering);
  input.QueueTouchEnd(1, {kSlideX, 500});
  world.Step();
  EXPECT_FALSE(InputManager::Attack());
  EXPECT_FLOAT_EQ(InputManager::CurrentInput(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, TouchSteering,
                         ::testing::Values(TouchCase{"Centre", 960, 0}, TouchCase{"LeftEdge", 0, -1},
                                           TouchCase{"RightEdge", 1920, 1}, TouchCase{"Beyond", 2500, 1},
                                           TouchCase{"Quarter", 480, -0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Touch, OnlyTheFirstFingerCounts) {
  test::World world;
  world.Platform().mobile = true;
  world.Engine().CreateObject("Input").AddComponent<InputManager>();
  world.Step();
  auto& input = engine::Input::State();
  input.QueueTouchBegin(1, {480, 100});
  world.Step();
  input.QueueTouchBegin(2, {1800, 100});
  world.Step();
  EXPECT_FLOAT_EQ(InputManager::CurrentInput(), -0.5f);
  input.QueueTouchEnd(2, {1800, 100});  // lifting the second finger changes nothing
  world.Step(2);
  EXPECT_TRUE(InputManager::Attack());
  input.QueueTouchBegin(3, {1800, 100});
  world.Step();
  input.QueueTouchEnd(1, {480, 100});  // lifting the first ends it, though another finger stays
  world.Step(2);
  EXPECT_FALSE(InputManager::Attack());
  EXPECT_FLOAT_EQ(InputManager::CurrentInput(), 0);
}

// One frame of several fingers: the touch events queued before it, in order ('B' down, 'M'
// moved, 'E' lifted, 'C' cancelled; finger id; x of 1920 px), and what the reader makes of it.
struct FingerEvent {
  char kind;
  int finger;
  float x;
};

struct FingersFrame {
  std::vector<FingerEvent> events;
  bool fires;
  float steering;
};

struct FingersCase {
  const char* name;
  std::vector<FingersFrame> frames;
};

class Fingers : public ::testing::TestWithParam<FingersCase> {};

TEST_P(Fingers, OneFingerSteersAndFiresUntilItLifts) {
  test::World world;
  world.Platform().mobile = true;
  world.Engine().CreateObject("Input").AddComponent<InputManager>();
  world.Step();
  auto& input = engine::Input::State();
  int frame = 0;
  for (const FingersFrame& f : GetParam().frames) {
    for (const FingerEvent& e : f.events) {
      const Vec2 p{e.x, 300};
      switch (e.kind) {
        case 'B':
          input.QueueTouchBegin(e.finger, p);
          break;
        case 'M':
          input.QueueTouchMove(e.finger, p);
          break;
        case 'E':
          input.QueueTouchEnd(e.finger, p);
          break;
        case 'C':
          input.QueueTouchEnd(e.finger, p, true);
          break;
      }
    }
    world.Step();
    ++frame;
    EXPECT_EQ(InputManager::Attack(), f.fires) << "frame " << frame;
    EXPECT_FLOAT_EQ(InputManager::CurrentInput(), f.steering) << "frame " << frame;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Fingers,
    ::testing::Values(
        // The steering finger slides while a second one goes down and slides: only the first steers.
        FingersCase{"SteeringFingerSlides",
                    {{{{'B', 1, 480}}, true, -0.5f},
                     {{{'M', 1, 1440}}, true, 0.5f},
                     {{{'B', 2, 0}}, true, 0.5f},
                     {{{'M', 2, 1920}, {'M', 1, 960}}, true, 0},
                     {{{'E', 1, 960}}, false, 0}}},
        // The second finger goes down, slides and lifts: the first one keeps steering and firing.
        FingersCase{"SecondFingerIsIgnored",
                    {{{{'B', 1, 480}}, true, -0.5f},
                     {{{'B', 2, 1920}}, true, -0.5f},
                     {{{'M', 2, 0}}, true, -0.5f},
                     {{{'E', 2, 0}}, true, -0.5f},
                     {{}, true, -0.5f}}},
        // A finger still down when the steering one lifts does not jump in where it began.
        FingersCase{"LeftOverFingerIsNoNewTouch",
                    {{{{'B', 1, 480}}, true, -0.5f},
                     {{{'B', 2, 1920}}, true, -0.5f},
                     {{{'E', 1, 480}}, false, 0},
                     {{}, false, 0},
                     {{{'M', 2, 1440}}, false, 0}}},
        // ... nor does it keep the next finger from playing: that one steers from where it goes down.
        FingersCase{"NextFingerPlaysBesideALeftOverOne",
                    {{{{'B', 1, 480}}, true, -0.5f},
                     {{{'B', 2, 1920}}, true, -0.5f},
                     {{{'E', 1, 480}}, false, 0},
                     {{{'B', 3, 1440}}, true, 0.5f},
                     {{{'E', 2, 1920}}, true, 0.5f},
                     {{{'E', 3, 1440}}, false, 0}}},
        FingersCase{"NewFingerAfterACancelledOne",
                    {{{{'B', 1, 480}, {'B', 2, 1920}}, true, -0.5f},
                     {{{'C', 1, 480}}, false, 0},
                     {{{'B', 3, 1440}}, true, 0.5f}}},
        // Two fingers down in one frame, the first a quick tap: it fires that frame, the held one after.
        FingersCase{"TapBesideAHeldFinger",
                    {{{{'B', 1, 480}, {'E', 1, 480}, {'B', 2, 1440}}, true, 0.5f},
                     {{}, true, 0.5f},
                     {{{'E', 2, 1440}}, false, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Mouse, SteeringFollowsTheHeldPointer) {
  test::World world;
  world.Engine().CreateObject("Input").AddComponent<InputManager>();
  world.Step();
  auto& input = engine::Input::State();
  input.QueuePointerMove({0, 10});
  world.Step();
  EXPECT_FALSE(InputManager::Attack());
  EXPECT_FLOAT_EQ(InputManager::CurrentInput(), 0);  // not held: no steering
  input.QueuePointerDown({1440, 10});
  world.Step();
  EXPECT_TRUE(InputManager::Attack());
  EXPECT_FLOAT_EQ(InputManager::CurrentInput(), 0.5f);
  input.QueuePointerMove({240, 10});
  world.Step();
  EXPECT_FLOAT_EQ(InputManager::CurrentInput(), -0.75f);
  input.QueuePointerUp({240, 10});
  world.Step();
  EXPECT_FALSE(InputManager::Attack());
  EXPECT_FLOAT_EQ(InputManager::CurrentInput(), 0);
}

// One frame of pointer input: the events queued before it, in order ('D' button down, 'U'
// button up; 'B' finger down, 'E' finger lifted, 'C' touch cancelled, all at x = 1440 of 1920),
// and whether the reader fires (and so steers at 0.5) in that frame.
struct PointerFrame {
  const char* events;
  bool fires;
};

struct PointerCase {
  const char* name;
  bool touch;
  std::vector<PointerFrame> frames;
};

class PressAndRelease : public ::testing::TestWithParam<PointerCase> {};

TEST_P(PressAndRelease, FireAndSteerOnlyWhileHeldOrInTheFrameOfAPress) {
  test::World world;
  world.Platform().mobile = GetParam().touch;
  world.Engine().CreateObject("Input").AddComponent<InputManager>();
  world.Step();
  auto& input = engine::Input::State();
  const Vec2 p{1440, 300};
  int frame = 0;
  for (const PointerFrame& f : GetParam().frames) {
    for (const char* e = f.events; *e; ++e) {
      switch (*e) {
        case 'D':
          input.QueuePointerDown(p);
          break;
        case 'U':
          input.QueuePointerUp(p);
          break;
        case 'B':
          input.QueueTouchBegin(1, p);
          break;
        case 'E':
          input.QueueTouchEnd(1, p);
          break;
        case 'C':
          input.QueueTouchEnd(1, p, true);
          break;
      }
    }
    world.Step();
    ++frame;
    EXPECT_EQ(InputManager::Attack(), f.fires) << "frame " << frame;
    EXPECT_FLOAT_EQ(InputManager::CurrentInput(), f.fires ? 0.5f : 0.0f) << "frame " << frame;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PressAndRelease,
    ::testing::Values(
        PointerCase{"MouseHeld", false, {{"D", true}, {"", true}, {"U", false}, {"", false}}},
        // A quick click: that frame only, then nothing without a held button.
        PointerCase{"MouseClickInOneFrame", false, {{"DU", true}, {"", false}, {"", false}}},
        PointerCase{"MouseTwoClicksInOneFrame", false, {{"DUDU", true}, {"", false}}},
        PointerCase{
            "MouseReleaseAndPressInOneFrame", false, {{"D", true}, {"UD", true}, {"", true}, {"U", false}}},
        PointerCase{"TouchHeld", true, {{"B", true}, {"", true}, {"E", false}, {"", false}}},
        PointerCase{"TouchTapInOneFrame", true, {{"BE", true}, {"", false}, {"", false}}},
        // The system took the touch (a gesture, a call): the finger no longer counts as held.
        PointerCase{"TouchCancelled", true, {{"B", true}, {"", true}, {"C", false}, {"", false}}},
        PointerCase{"TouchBeganAndCancelledInOneFrame", true, {{"BC", false}, {"", false}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ResizeCase {
  const char* name;
  Vec2 resized;    // the screen after the first frames, pixels
  float pointerX;  // where the button is held afterwards
  float steering;
};

class Resize : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(Resize, SteeringIsMeasuredFromTheCurrentCentre) {
  test::World world;
  world.Engine().CreateObject("Input").AddComponent<InputManager>();
  world.Step(2);  // started on the 1920 px wide screen
  world.Platform().screenSize = GetParam().resized;
  engine::Input::State().QueuePointerDown({GetParam().pointerX, 300});
  world.Step();
  EXPECT_TRUE(InputManager::Attack());
  EXPECT_FLOAT_EQ(InputManager::CurrentInput(), GetParam().steering);
}

INSTANTIATE_TEST_SUITE_P(Table, Resize,
                         ::testing::Values(ResizeCase{"WiderCentre", {3840, 2160}, 1920, 0},
                                           ResizeCase{"WiderRightEdge", {3840, 2160}, 3840, 1},
                                           ResizeCase{"NarrowerCentre", {1280, 720}, 640, 0},
                                           ResizeCase{"NarrowerQuarter", {1280, 720}, 320, -0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
