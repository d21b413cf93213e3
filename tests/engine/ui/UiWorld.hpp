#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"
#include "tests/support/World.hpp"

namespace test {

/// A phone with a notch: its safe area is set by the test.
struct NotchedPhone : engine::NullPlatform {
  engine::ScreenInsets insets;
  engine::ScreenInsets SafeAreaInsets() const override { return insets; }
};

/// A headless world with a UI scene and a scripted pointer.
class UiWorld : public ::testing::Test {
 public:
  void Load(std::string_view json) { world.LoadSceneText(json); }
  engine::InputState& In() { return world.Engine().System<engine::InputState>(); }
  engine::UiSystem& Ui() { return engine::UiSystem::Get(); }
  engine::Vec2 Center(std::string_view name) {
    return engine::RectTransform::ScreenRectOf(world.Get(name)).Center();
  }

  /// Down and up at `p` within one frame.
  void Click(engine::Vec2 p) { world.Click(p); }
  void Click(std::string_view name) { Click(Center(name)); }
  void Press(engine::Vec2 p) {
    In().QueuePointerDown(p);
    world.Step();
  }
  void MoveTo(engine::Vec2 p) {
    In().QueuePointerMove(p);
    world.Step();
  }
  void Release(engine::Vec2 p) {
    In().QueuePointerUp(p);
    world.Step();
  }
  /// Down and up of `key` within one frame.
  void Tap(engine::Key key) {
    In().QueueKeyDown(key);
    In().QueueKeyUp(key);
    world.Step();
  }
  /// Counts the clicks of the named button from now on.
  int& CountClicks(std::string_view name) {
    int& n = clicks_[std::string(name)];
    world.Get<engine::Button>(name).onClick.AddListener([&n] { ++n; });
    return n;
  }

  World world;

 private:
  std::map<std::string, int> clicks_;
};

}  // namespace test
