#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "backends/headless/HeadlessRunner.hpp"
#include "backends/headless/NullPlatform.hpp"
#include "engine/core/Engine.hpp"

namespace test {

/// A fresh engine on the headless backend for one test: load scenes or prefabs from text,
/// step frames, find objects. Preferences live in memory unless `savePath` names a saved game: that
/// one is opened as the game opens it, handed to the engine and kept open as long as the world.
class World {
 public:
  explicit World(engine::EngineOptions options = {}, const std::filesystem::path& savePath = {});
  ~World();

  engine::Engine& Engine() { return *engine_; }
  engine::HeadlessRunner& Runner() { return runner_; }
  engine::NullPlatform& Platform() { return platform_; }
  /// The headless sound output: every play since the world was made, and the voices still sounding.
  engine::RecordingAudioDevice& Recorder() { return runner_.Recorder(); }

  /// Builds the scene file text into the active scene now (as scene activation would).
  void LoadSceneText(std::string_view json, const std::string& name = "test-scene.json");
  /// Loads a scene file from the asset folder into the active scene now.
  void LoadSceneFile(const std::string& assetPath);
  /// Instantiates a prefab given as text.
  engine::GameObject& InstantiateText(std::string_view json, const std::string& name = "test-prefab.json");

  void Step(int frames = 1) { runner_.Step(frames); }
  void StepSeconds(float seconds) { runner_.StepSeconds(seconds); }

  /// The first object named `name` (inactive included) in the loaded scenes; fails the test
  /// when absent.
  engine::GameObject& Get(std::string_view name);
  engine::GameObject* Find(std::string_view name);
  /// A pointer press and release at `p` (screen pixels), as one click in one frame; a pointer
  /// still held from earlier input is let go first, in a frame of its own.
  void Click(engine::Vec2 p);
  /// A click on the centre of the object's UI rect.
  void Click(engine::GameObject& uiObject);

  /// How many times the clip named `clip` ("success" for sounds/success.wav) has been played.
  int PlayCount(std::string_view clip);

  template <class T>
  T& Get(std::string_view objectName) {
    T* t = Get(objectName).GetComponent<T>();
    if (!t) Fail("object " + std::string(objectName) + " has no such component");
    return *t;
  }

 private:
  [[noreturn]] static void Fail(const std::string& what);
  engine::NullPlatform platform_;
  std::unique_ptr<engine::PreferenceStorage> save_;
  std::unique_ptr<engine::Engine> engine_;
  engine::HeadlessRunner runner_;
};

/// A path for a temporary file unique to the running test; removed with its folder at exit.
std::string TempPath(const std::string& name);

}  // namespace test
