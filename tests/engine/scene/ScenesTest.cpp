/*
 * Loads scenes by index and by name through SceneManager and checks when the switch happens and
 * what survives it. A plain load is requested first and carried out by the next step, while a
 * background load can be held back until activation is allowed. Keeper stands for an object that
 * outlives its scene; it records itself in static members, which the fixture resets before each
 * test. The fixture writes the scene files first and then builds the world, whose options carry
 * the asset folder and the build list.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Log.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "tests/support/World.hpp"

namespace {

// Survives scene changes, once: a later copy removes itself at creation.
struct Keeper : engine::Component {
  static inline Keeper* instance = nullptr;
  // Counts every copy that wakes, including those that remove themselves at once.
  static inline int awakes = 0;
  void Awake() override {
    ++awakes;
    if (instance) {
      engine::Destroy(Owner());
      return;
    }
    instance = this;
    engine::Engine::Current().DontDestroyOnLoad(Owner());
  }
  void OnDestroy() override {
    // A rejected copy is destroyed too, and without this check it would clear the pointer to the
    // survivor.
    if (instance == this) instance = nullptr;
  }
};
ENGINE_COMPONENT(Keeper) {}

class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    Keeper::instance = nullptr;
    Keeper::awakes = 0;
    root = std::filesystem::path(test::TempPath("assets"));
    std::filesystem::create_directories(root);
    Write("menu.json",
          R"({"objects": [{"name": "Menu"}, {"name": "Keeper", "components": [{"type": "Keeper"}]}]})");
    Write("game.json", R"({"objects": [{"name": "Level"}]})");
    // Valid JSON that names an unregistered component type, so the file can be read but its
    // content is refused.
    Write("broken.json", R"({"objects": [{"name": "Bad", "components": [{"type": "NoSuchThing"}]}]})");
    engine::EngineOptions o;
    o.assetRoot = root.string();
    // The position in this list is the build index: Menu is 0, Game 1 and Broken 2, so 7 and -1
    // name no scene.
    o.buildList = {{"Menu", "menu.json"}, {"Game", "game.json"}, {"Broken", "broken.json"}};
    world = std::make_unique<test::World>(o);
  }
  void Write(const std::string& name, const std::string& text) { std::ofstream(root / name) << text; }
  engine::Engine& E() { return world->Engine(); }

  std::filesystem::path root;
  std::unique_ptr<test::World> world;
};

TEST_F(Scenes, LoadSwitchesAtTheNextFrameAndPersistentObjectsStayOnce) {
  ASSERT_TRUE(engine::SceneManager::LoadScene(0));
  // Still absent straight after the request, which shows that the load waits for the next step.
  EXPECT_EQ(world->Find("Menu"), nullptr);
  world->Step();
  EXPECT_EQ(E().ActiveScene().Name(), "Menu");
  ASSERT_NE(Keeper::instance, nullptr);
  // Follows the first keeper's object through two scene changes, so the checks below are about
  // that object and not about a later copy.
  engine::Ref<engine::GameObject> keeper(Keeper::instance->Owner());
  engine::SceneManager::LoadScene("Game");
  world->Step();
  EXPECT_EQ(world->Find("Menu"), nullptr);
  EXPECT_NE(world->Find("Level"), nullptr);
  EXPECT_TRUE(keeper);
  engine::SceneManager::LoadScene(0);  // the menu again brings a second keeper, which removes itself
  world->Step(2);
  // One for each load of the menu; the game scene has no keeper.
  EXPECT_EQ(Keeper::awakes, 2);
  EXPECT_TRUE(keeper);
  EXPECT_EQ(E().FindObjectsOfType<Keeper>().size(), 1u);
}

TEST_F(Scenes, UnknownScenesAreErrorsThatKeepTheCurrentScene) {
  engine::Log::SetEcho(false);
  engine::SceneManager::LoadScene(1);
  world->Step();
  // An unknown name or index is refused by the call itself, so the step that follows has nothing
  // to load. "Broken" is a listed scene, so its error comes only from the step.
  EXPECT_FALSE(engine::SceneManager::LoadScene("Nope"));
  EXPECT_FALSE(engine::SceneManager::LoadScene(7));
  EXPECT_EQ(engine::SceneManager::LoadSceneAsync(-1), nullptr);
  EXPECT_TRUE(engine::Log::Contains("\"Nope\""));
  EXPECT_TRUE(engine::Log::Contains("build index 7"));
  world->Step();
  EXPECT_NE(world->Find("Level"), nullptr);
  // A scene with bad data is refused before the running one is torn down.
  engine::SceneManager::LoadScene("Broken");
  EXPECT_THROW(world->Step(), engine::LoadError);
  EXPECT_NE(world->Find("Level"), nullptr);
  engine::Log::SetEcho(true);
}

TEST_F(Scenes, AsyncLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
  auto op = engine::SceneManager::LoadSceneAsync(1);
  ASSERT_NE(op, nullptr);
  // Set before any step, so the scene cannot become active before the test has looked at the held
  // state.
  op->SetAllowSceneActivation(false);
  // The file is read on a worker thread: give it real time between frames.
  ASSERT_TRUE(world->Runner().StepUntil(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return op->Progress() >= 0.9f;
      },
      5000));
  // Extra frames with the load ready show that progress stays at 0.9 and that no object appears
  // without permission.
  world->Step(5);
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(world->Find("Level"), nullptr);
  op->SetAllowSceneActivation(true);
  world->Step();
  EXPECT_TRUE(op->IsDone());
  EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
  EXPECT_NE(world->Find("Level"), nullptr);
}

TEST_F(Scenes, LoadingASceneResetsTheTimeScale) {
  // The scene change has to go through even while game time stands still, and it brings the scale
  // back to 1.
  engine::Time::SetTimeScale(0);
  engine::SceneManager::LoadScene(1);
  world->Step();
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

}  // namespace

namespace {

TEST_F(Scenes, ObjectsAfterASurvivorAreActivatedToo) {
  // The keeper comes first on purpose: it calls DontDestroyOnLoad while waking, with another
  // object still behind it in the list.
  Write("order.json",
        R"({"objects": [{"name": "Keeper", "components": [{"type": "Keeper"}]}, {"name": "After"}]})");
  engine::EngineOptions o;
  o.assetRoot = root.string();
  o.buildList = {{"Order", "order.json"}};
  // Destroys the old world before the new one is built; the assignment alone would have both alive
  // for a moment.
  world.reset();
  world = std::make_unique<test::World>(o);
  engine::SceneManager::LoadScene(0);
  world->Step();
  ASSERT_NE(world->Find("After"), nullptr);
  EXPECT_TRUE(world->Find("After")->ActiveInHierarchy());
}

}  // namespace
