/*
 * Builds a headless engine for one test and gives it short ways to load content, find objects and
 * click. The constructor opens the save if a path is given, passes it with the null platform into
 * the engine's options, and puts the runner on the finished engine. Clicks are only queued as
 * input, and the Step that follows lets the engine act on them. A failed lookup through Get
 * throws, which ends the test.
 */
#include "tests/support/World.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/input/Input.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/scene/AssetDatabase.hpp"
#include "engine/scene/Prefab.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/ui/RectTransform.hpp"

namespace test {
namespace {
// A platform already set in the options is kept, while a save replaces their prefs; without a
// save, prefs stay as given.
engine::EngineOptions WithBackend(engine::EngineOptions o, engine::NullPlatform& p,
                                  engine::PreferenceStorage* save) {
  if (!o.platform) o.platform = &p;
  if (save) o.prefs = save;
  return o;
}
}  // namespace

// Members are built in the order of their declaration, so platform_ and save_ exist before the
// engine that gets their addresses, and are destroyed after it.
World::World(engine::EngineOptions options, const std::filesystem::path& savePath)
    : save_(savePath.empty() ? nullptr : engine::OpenPrefs(savePath)),
      engine_(std::make_unique<engine::Engine>(WithBackend(std::move(options), platform_, save_.get()))),
      runner_(*engine_) {
  runner_.Recorder().keepPlays = true;  // what tests read
}

World::~World() = default;

void World::LoadSceneText(std::string_view json, const std::string& name) {
  engine::SceneLoader::LoadAdditive(json, name, engine_->ActiveScene());
}

void World::LoadSceneFile(const std::string& assetPath) {
  LoadSceneText(engine::Assets().ReadText(assetPath), assetPath);
}

engine::GameObject& World::InstantiateText(std::string_view json, const std::string& name) {
  engine::Prefab prefab(name, engine::SceneLoader::Parse(json, name));
  return engine::Instantiate(prefab);
}

engine::GameObject* World::Find(std::string_view name) { return engine_->Find(name, true); }

engine::GameObject& World::Get(std::string_view name) {
  engine::GameObject* o = Find(name);
  if (!o) Fail("no object named " + std::string(name));
  return *o;
}

void World::Click(engine::Vec2 p) {
  auto& input = engine_->System<engine::InputState>();
  if (input.GetMouseButton(0)) {
    input.QueuePointerUp(p);
    Step();
  }
  input.QueuePointerDown(p);
  input.QueuePointerUp(p);
  Step();
}

void World::Click(engine::GameObject& uiObject) {
  Click(engine::RectTransform::ScreenRectOf(uiObject).Center());
}

int World::PlayCount(std::string_view clip) {
  int n = 0;
  for (const auto& p : Recorder().plays) n += p.clip == clip;
  return n;
}

// Throws because gtest's ASSERT macros need a function returning void, and Get returns a
// reference; gtest reports the exception as a failure.
void World::Fail(const std::string& what) { throw std::runtime_error(what); }

std::string TempPath(const std::string& name) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string test = info ? std::string(info->test_suite_name()) + "." + info->name() : "none";
  // Names of parameterized tests contain slashes, which would nest folders: "Sizes/Disk.Fills/0"
  // becomes "Sizes_Disk.Fills_0".
  for (char& c : test)
    if (c == '/') c = '_';
  const auto dir = std::filesystem::temp_directory_path() / ("gatehold-" + std::to_string(getpid())) / test;
  std::filesystem::create_directories(dir);
  // Built once, at the first call, and destroyed at exit, when it removes the folders of all tests
  // in this process; the process id keeps parallel runs apart.
  static const struct Cleanup {
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("gatehold-" + std::to_string(getpid()));
    ~Cleanup() {
      std::error_code ec;
      std::filesystem::remove_all(root, ec);
    }
  } cleanup;
  return (dir / name).string();
}

}  // namespace test
