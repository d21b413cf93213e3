#pragma once
// The real menu scene on the headless backend, with the steps a player takes through it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/input/Input.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/Text.hpp"
#include "game/persistence/PrefsStore.hpp"
#include "game/shell/PoliciesManager.hpp"
#include "tests/support/GameOptions.hpp"
#include "tests/support/World.hpp"

namespace menu {

/// The first object named `name` below `root` (inactive included), or nullptr: names such as
/// "StartButton" recur across the screens.
inline engine::GameObject* Under(engine::GameObject& root, std::string_view name) {
  for (engine::Transform* child : root.GetTransform().Children()) {
    if (child->Owner().Name() == name) return &child->Owner();
    if (engine::GameObject* found = Under(child->Owner(), name)) return found;
  }
  return nullptr;
}

/// Steps until `done`, at most 5000 frames, with real time between frames: scene files are read
/// on a worker thread.
template <class F>
bool StepWithRealTime(test::World& world, F done) {
  return world.Runner().StepUntil(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return done();
      },
      5000);
}

class MenuScene : public ::testing::Test {
 protected:
  MenuScene() : world(test::GameOptions()) {}

  /// Opens the menu scene (build index 0) and runs its first frame.
  void Open() {
    engine::SceneManager::LoadScene(0);
    world.Step();
  }
  /// A returning player: consent given, splash over, the main menu in front.
  void OpenAsReturningPlayer() {
    game::PrefsStore::SetBool(game::PoliciesManager::ACCEPTED_KEY, true);
    Open();
    world.StepSeconds(7.5f);
  }
  bool Shown(std::string_view name) { return world.Get(name).ActiveInHierarchy(); }
  std::string Label(std::string_view name) { return world.Get<engine::Text>(name).text; }
  void Click(std::string_view name) { world.Click(world.Get(name)); }
  /// Escape (the phone's back key) pressed for one frame and let go in the next.
  void PressEscape() {
    auto& input = world.Engine().System<engine::InputState>();
    input.QueueKeyDown(engine::Key::Escape);
    world.Step();
    input.QueueKeyUp(engine::Key::Escape);
    world.Step();
  }
  template <class F>
  bool StepUntil(F done) {
    return StepWithRealTime(world, done);
  }

  test::World world;
};

}  // namespace menu
