#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/scene/EventList.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "tests/support/World.hpp"

namespace {

// Exists once and survives scene changes: a later copy yields to the first one.
struct Manager : engine::Component {
  static inline engine::Ref<Manager> survivor;
  int calls = 0;
  void Call() { ++calls; }
  void Awake() override {
    if (survivor) {
      engine::Engine::Current().Replace(Owner(), survivor->Owner());
      return;
    }
    survivor = this;
    engine::Engine::Current().DontDestroyOnLoad(Owner());
  }
};
ENGINE_COMPONENT(Manager) { Method("Call", &Manager::Call); }

// A designer-bound list, as buttons and other controls hold one.
struct Caller : engine::Component {
  engine::EventList onUse;
};
ENGINE_COMPONENT(Caller) { Field("onUse", &Caller::onUse); }

// A scene that brings its own manager and a caller bound to it, like the menu scene does.
std::string SceneWith(const std::string& caller, const std::string& target = "/Manager") {
  return R"({"objects": [{"name": "Manager", "components": [{"type": "Manager"}]}, {"name": "Plain"},
    {"name": ")" +
         caller + R"(", "components": [{"type": "Caller", "onUse": [{"target": ")" + target +
         R"(", "method": "Manager.Call"}]}]}]})";
}

class Bindings : public ::testing::Test {
 protected:
  void SetUp() override { Manager::survivor = nullptr; }
  void TearDown() override { engine::Log::SetEcho(true); }
  void Use(const std::string& caller) { world.Get<Caller>(caller).onUse.Invoke(); }
  test::World world;
};

TEST_F(Bindings, CallsBoundToACopyThatYieldedReachTheSurvivor) {
  world.LoadSceneText(SceneWith("FirstCaller"));
  world.Step();
  world.LoadSceneText(SceneWith("LaterCaller"));  // its manager is a second one and yields
  world.Step();
  ASSERT_TRUE(Manager::survivor);
  EXPECT_EQ(world.Engine().FindObjectsOfType<Manager>().size(), 1u);
  engine::Log::Clear();
  Use("LaterCaller");
  Use("FirstCaller");
  EXPECT_EQ(Manager::survivor->calls, 2);
  EXPECT_TRUE(engine::Log::Lines().empty());
  // Bound in the frame the copy yields (it is still there until the frame ends): the survivor too.
  world.LoadSceneText(SceneWith("SameFrameCaller"));
  Use("SameFrameCaller");
  EXPECT_EQ(Manager::survivor->calls, 3);
}

TEST_F(Bindings, ACallWhoseTargetIsGoneWarnsNamingTargetAndMethod) {
  struct Case {
    const char* target;
    const char* why;
  };
  for (const Case& c : {Case{"/Manager", "is gone"}, Case{"/Plain", "has no Manager"}}) {
    test::World w;
    Manager::survivor = nullptr;
    w.LoadSceneText(SceneWith("Caller", c.target));
    w.Step();
    engine::Destroy(w.Get("Manager"));
    w.Step();
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    w.Get<Caller>("Caller").onUse.Invoke();
    ASSERT_EQ(engine::Log::Lines().size(), 1u) << c.target;
    EXPECT_EQ(engine::Log::Lines()[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(engine::Log::Lines()[0].text,
              std::string("Manager.Call not called: its target ") + c.target + " " + c.why);
  }
}

}  // namespace
