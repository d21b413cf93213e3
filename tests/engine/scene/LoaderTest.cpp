/*
 * These tests load scenes from JSON text and check the objects, field values, references and bound
 * calls that come out, or the error that a bad text gives. The types registered at the top exist
 * for the tests: their registered names are the keys and type names used in the JSON. A fixture
 * writes two small prefab files to a temporary asset folder and then creates a world rooted there,
 * so scene text can name them by relative path. Good scenes are checked field by field, while a
 * table of bad ones is matched against the place and reason in the error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/EventList.hpp"
#include "engine/scene/Prefab.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "tests/support/World.hpp"

using engine::Json;

namespace {

enum class Mood { Calm = 0, Angry = 1 };
// A scene writes a Mood by name: "Angry" loads as Mood::Angry, while "Sad" is refused with an
// error that lists the names given here.
ENGINE_ENUM(Mood, {"Calm", 0}, {"Angry", 1});

struct Wave {
  int count = 0;
  float pause = 0;
};
// Records carry their own field names, so a wrong key inside a list is reported against Wave and
// its index, as in "/waves/0/size".
ENGINE_RECORD(Wave) {
  Field("count", &Wave::count);
  Field("pause", &Wave::pause);
}

struct Target : engine::Component {
  // Hit and Add share this counter, so one total shows whether both calls ran and whether the
  // argument arrived.
  int hits = 0;
  std::string said;
  void Hit() { ++hits; }
  void Say(std::string s) { said = std::move(s); }
  void Add(int n) { hits += n; }
};
ENGINE_COMPONENT(Target) {
  Method("Hit", &Target::Hit);
  Method("Say", &Target::Say);
  Method("Add", &Target::Add);
}

struct Sample : engine::Component {
  // The plain fields start at values other than those the full scene sets, so a field the loader
  // skipped would fail its check.
  float speed = 0;
  int health = 0;
  bool alive = false;
  std::string title;
  Mood mood = Mood::Calm;
  engine::Color tint;
  engine::Vec3 offset{0};
  engine::Ref<engine::Transform> camera;
  engine::Ref<Target> target;
  std::shared_ptr<engine::Prefab> bullet;
  std::vector<Wave> waves;
  engine::EventList onDone;
};
ENGINE_COMPONENT(Sample) {
  Field("speed", &Sample::speed);
  Field("health", &Sample::health);
  Field("alive", &Sample::alive);
  Field("title", &Sample::title);
  Field("mood", &Sample::mood);
  Field("tint", &Sample::tint);
  Field("offset", &Sample::offset);
  Field("camera", &Sample::camera);
  Field("target", &Sample::target);
  Field("bullet", &Sample::bullet);
  Field("waves", &Sample::waves);
  Field("onDone", &Sample::onDone);
}

class Loader : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::filesystem::path(test::TempPath("assets"));
    std::filesystem::create_directories(root / "prefabs");
    // Each temporary stream closes at the end of its statement, so both files are complete on disk
    // before the world is created.
    std::ofstream(root / "prefabs/bullet.json") << R"({"name": "Bullet", "scale": [0.2, 0.2, 0.2],
        "children": [{"name": "Tip", "position": [0, 0, 0.5]}]})";
    // The wrong type sits inside the prefab, so a scene using it must get an error naming this
    // file and not the scene.
    std::ofstream(root / "prefabs/bad.json")
        << R"({"name": "Bad", "components": [{"type": "Sample", "speed": "fast"}]})";
    engine::EngineOptions o;
    o.assetRoot = root.string();
    world = std::make_unique<test::World>(o);
  }
  std::filesystem::path root;
  std::unique_ptr<test::World> world;
};

TEST_F(Loader, SetsEveryKindOfFieldAndResolvesReferencesAfterTheFile) {
  // "/Main Camera/Eye" starts at the scene's root and names an object that comes later in the
  // text; "./Inner" starts at the component's own object, whose children also follow its
  // components. Neither could be found while the fields are being read, so references have to wait
  // until all objects exist.
  world->LoadSceneText(R"({"objects": [
    {"name": "Thing", "position": [1, 2, 3], "components": [{"type": "Sample",
      "speed": 2.5, "health": 100, "alive": true, "title": "Gate", "mood": "Angry",
      "tint": [1, 0.5, 0], "offset": [0, 1, 0], "camera": "/Main Camera/Eye", "target": "./Inner",
      "bullet": "prefabs/bullet.json", "waves": [{"count": 3, "pause": 1.5}, {"count": 5}],
      "onDone": [{"target": "./Inner", "method": "Target.Hit"},
                 {"target": "./Inner", "method": "Target.Say", "argument": "done"},
                 {"target": "./Inner", "method": "Target.Add", "argument": 10}]}],
     "children": [{"name": "Inner", "components": [{"type": "Target"}]}]},
    {"name": "Main Camera", "children": [{"name": "Eye"}]}]})");
  Sample& s = world->Get<Sample>("Thing");
  EXPECT_EQ(s.speed, 2.5f);
  EXPECT_EQ(s.health, 100);
  EXPECT_TRUE(s.alive);
  EXPECT_EQ(s.title, "Gate");
  EXPECT_EQ(s.mood, Mood::Angry);
  // The scene gives three numbers for the tint; the alpha then becomes 1.
  EXPECT_EQ(s.tint, (engine::Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(s.offset, engine::Vec3(0, 1, 0));
  ASSERT_TRUE(s.camera);
  EXPECT_EQ(s.camera->Owner().Name(), "Eye");
  ASSERT_TRUE(s.target);
  ASSERT_TRUE(s.bullet);
  EXPECT_EQ(s.bullet->Name(), "Bullet");
  ASSERT_EQ(s.waves.size(), 2u);
  EXPECT_EQ(s.waves[1].count, 5);
  EXPECT_EQ(s.waves[0].pause, 1.5f);
  s.onDone.Invoke();
  // Hit adds 1 and Add adds its argument 10, which makes 11.
  EXPECT_EQ(s.target->hits, 11);
  EXPECT_EQ(s.target->said, "done");

  engine::GameObject& b = engine::Instantiate(*s.bullet, {0, 1, 2}, engine::QuatIdentity());
  EXPECT_EQ(b.GetTransform().Position(), engine::Vec3(0, 1, 2));
  EXPECT_NE(b.GetTransform().Find("Tip"), nullptr);
  EXPECT_TRUE(b.ActiveInHierarchy());
}

TEST_F(Loader, PrefabInstancesTakeOverridesInScenes) {
  // The instance takes its name and position from the scene but keeps the prefab's scale of 0.2.
  // The prefab has no Sample, so the one listed here is added to the instance.
  world->LoadSceneText(R"({"objects": [
    {"prefab": "prefabs/bullet.json", "name": "Shot", "position": [0, 0, 9],
     "components": [{"type": "Sample", "health": 7}]}]})");
  engine::GameObject& shot = world->Get("Shot");
  EXPECT_EQ(shot.GetTransform().Position(), engine::Vec3(0, 0, 9));
  EXPECT_EQ(shot.GetTransform().LocalScale(), engine::Vec3(0.2f));
  EXPECT_EQ(shot.GetComponent<Sample>()->health, 7);
}

struct BadCase {
  const char* json;
  // Matched as a substring, so a case may give just the end of the path or the reason.
  const char* message;  // what the error must name
};

// Loader is already a test fixture, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class LoaderErrors : public Loader, public ::testing::WithParamInterface<BadCase> {};

TEST_P(LoaderErrors, NameFileAndPlaceAndLeaveNothingBehind) {
  // Counted before the load, so that objects created ahead of the error must be gone again for the
  // final comparison to hold.
  const size_t before = world->Engine().ObjectCount();
  try {
    world->LoadSceneText(GetParam().json, "level.json");
    FAIL() << "loaded without error";
  } catch (const engine::LoadError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
  EXPECT_EQ(world->Engine().ObjectCount(), before);
}

// Places are written as paths with indices from 0: in the first case object 0 is fine and the
// trailing comma makes the parser expect another at /objects/1. Some cases also fix which check
// speaks first: "Target.Jump" is bound to an object without a Target, yet the error must be about
// the missing method. In the "target" case "." is the object itself, which holds just a Sample.
INSTANTIATE_TEST_SUITE_P(
    Table, LoaderErrors,
    ::testing::Values(
        BadCase{R"({"objects": [ {"name": "a"}, ]})", "level.json: /objects/1: malformed JSON"},
        BadCase{"2e823", "level.json: /: malformed JSON"},  // a number no field can hold
        BadCase{R"({"objects": [{"name": "a", "components": [{"type": "Nope"}]}]})",
                "level.json: /objects/0/components/0/type: unknown component \"Nope\""},
        BadCase{R"({"objects": [{"components": [{"type": "Sample", "sped": 1}]}]})",
                "/objects/0/components/0/sped: unknown field of Sample"},
        BadCase{R"({"objects": [{"components": [{"type": "Sample", "speed": "fast"}]}]})",
                "/objects/0/components/0/speed: expected a number, got a string"},
        BadCase{R"({"objects": [{"components": [{"type": "Sample", "health": 1.5}]}]})",
                "/health: expected an integer, got a number"},
        BadCase{R"({"objects": [{"components": [{"type": "Sample", "mood": "Sad"}]}]})",
                "unknown value \"Sad\" (one of: Calm, Angry)"},
        BadCase{R"({"objects": [{"components": [{"type": "Sample", "tint": [1, 2]}]}]})",
                "/tint: expected an array of 4 or 3 numbers"},
        BadCase{R"({"objects": [{"components": [{"type": "Sample", "camera": "/Nobody"}]}]})",
                "/camera: no object at \"/Nobody\""},
        BadCase{R"({"objects": [{"name": "x", "components": [{"type": "Sample", "target": "."}]}]})",
                "/target: object \".\" has no component of the wanted type"},
        BadCase{R"({"objects": [{"components": [{"type": "Sample", "bullet": "prefabs/none.json"}]}]})",
                "/bullet: cannot load asset \"prefabs/none.json\""},
        BadCase{R"({"objects": [{"components": [{"type": "Sample", "bullet": "prefabs/bad.json"}]}]})",
                "prefabs/bad.json: /components/0/speed: expected a number"},
        BadCase{R"({"objects": [{"components": [{"type": "Sample", "bullet": "../secret.json"}]}]})",
                "may not leave the asset folder"},
        BadCase{R"({"objects": [{"components": [{"type": "Sample", "waves": [{"count": 1, "size": 2}]}]}]})",
                "/waves/0/size: unknown field of Wave"},
        BadCase{R"({"objects": [{"components": [{"type": "Sample",
                    "onDone": [{"target": ".", "method": "Target.Jump"}]}]}]})",
                "/onDone/0/method: Target has no method \"Jump\""},
        BadCase{R"({"objects": [{"components": [{"type": "Sample",
                    "onDone": [{"target": ".", "method": "Target.Add", "argument": "x"}]}]}]})",
                "/onDone/0/argument: Target.Add takes a int, got string"},
        BadCase{R"({"objects": [{"nmae": "typo"}]})", "/objects/0/nmae: unknown key"},
        BadCase{R"([1, 2])", "expected {\"objects\": [...]}"}));

}  // namespace

namespace {

TEST(Registry, ComponentsAddedInCodeKnowTheirTypeAndMethods) {
  test::World world;
  // No JSON is involved here: the registration alone must supply the type name and let Invoke find
  // the method by its name.
  Target& t = world.Engine().CreateObject("t").AddComponent<Target>();
  EXPECT_EQ(t.TypeName(), "Target");
  t.Invoke("Hit", 0);
  // The hit is checked after a frame, so the test doesn't depend on Invoke calling the method at
  // once.
  world.Step();
  EXPECT_EQ(t.hits, 1);
}

}  // namespace
