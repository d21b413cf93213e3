#include <gtest/gtest.h>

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

class TouchSteering : public ::testing::TestWithParam<TouchCase> {};

TEST_P(TouchSteering, IsFixedByWhereTheTouchBegan) {
  test::World world;
  world.Platform().mobile = true;
  world.Engine().CreateObject("Input").AddComponent<InputManager>();
  world.Step();
  auto& input = engine::Input::State();
  input.QueueTouchBegin(1, {GetParam().x, 500});
  world.Step();
  EXPECT_TRUE(InputManager::Attack());
  EXPECT_FLOAT_EQ(InputManager::CurrentInput(), GetParam().steering);
  input.QueueTouchMove(1, {1900, 500});  // moving the finger does not steer
  world.Step(2);
  EXPECT_FLOAT_EQ(InputManager::CurrentInput(), GetParam().steering);
  input.QueueTouchEnd(1, {1900, 500});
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

}  // namespace
