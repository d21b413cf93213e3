#pragma once
// A fresh world per test with its own asset folder, so clips and controllers are real files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/scene/AssetDatabase.hpp"
#include "tests/support/World.hpp"

namespace animtest {

/// Receives animation events and tween completions; `onShoot` lets a test act from inside one.
struct EventProbe : engine::Component {
  int shots = 0;
  int total = 0;
  std::string said;
  std::function<void(EventProbe&)> onShoot;

  void Shoot() {
    ++shots;
    if (onShoot) onShoot(*this);
  }
  void Say(std::string s) { said += s; }
  void Add(int n) { total += n; }
};

class AnimWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::path(test::TempPath("assets"));
    std::filesystem::create_directories(root_ / "anims");
    engine::EngineOptions o;
    o.assetRoot = root_.string();
    world = std::make_unique<test::World>(o);
  }

  void Write(const std::string& assetPath, const std::string& text) {
    std::ofstream(root_ / assetPath) << text;
  }

  /// Loads a scene with one animated object "Hero" (children Arm/Hand) using `controller`.
  engine::Animator& Hero(const std::string& controller, const std::string& extraComponents = "") {
    world->LoadSceneText(R"({"objects": [{"name": "Hero", "components": [
        {"type": "Animator", "controller": ")" +
                         controller + R"("}, {"type": "EventProbe"})" + extraComponents + R"(],
        "children": [{"name": "Arm", "children": [{"name": "Hand"}]}]}]})");
    return world->Get<engine::Animator>("Hero");
  }

  EventProbe& Probe(const std::string& object = "Hero") { return world->Get<EventProbe>(object); }
  engine::Transform& T(const std::string& object) { return world->Get(object).GetTransform(); }
  void Seconds(float s) { world->Step(static_cast<int>(s * 60 + 0.5f)); }

  std::unique_ptr<test::World> world;

 private:
  std::filesystem::path root_;
};

/// A looping clip of `length` seconds holding `path`'s `property` at `value`, with `events`
/// (JSON array text).
inline std::string HoldClip(float length, const std::string& path, const std::string& property,
                            const std::string& value, const std::string& events = "[]", bool loop = true) {
  return R"({"length": )" + std::to_string(length) + R"(, "loop": )" + (loop ? "true" : "false") +
         R"(, "curves": [{"path": ")" + path + R"(", "property": ")" + property +
         R"(", "keys": [{"time": 0, "value": )" + value + R"(}]}], "events": )" + events + "}";
}

}  // namespace animtest
