#include <gtest/gtest.h>

#include "engine/physics/Collider.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "tests/support/World.hpp"

namespace {

// Counts the trigger contacts its object receives.
struct Contacts : engine::Component {
  int enters = 0;
  void OnTriggerEnter(engine::Collider&) override { ++enters; }
};
ENGINE_COMPONENT(Contacts) {}

struct ShapeCase {
  const char* name;
  const char* a;  // components of object A at the origin
  const char* b;  // components of object B
  engine::Vec3 at;
  engine::Vec3 rotation;  // of B, degrees
  bool overlap;
};

class Shapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, OverlapIsExactForEachPairOfShapes) {
  const ShapeCase& c = GetParam();
  test::World world;
  world.LoadSceneText(std::string(R"({"objects": [{"name": "A", "components": [)") + c.a + R"(]},
      {"name": "B", "components": [)" +
                      c.b + "]}]}");
  engine::Transform& b = world.Get("B").GetTransform();
  b.SetPosition(c.at);
  b.SetRotation(engine::QuatFromEuler(c.rotation));
  EXPECT_EQ(engine::ShapesOverlap(world.Get<engine::Collider>("A"), world.Get<engine::Collider>("B")),
            c.overlap);
}

constexpr const char* kSphere = R"({"type": "SphereCollider", "isTrigger": true, "radius": 1})";
constexpr const char* kBox = R"({"type": "BoxCollider", "size": [2, 2, 2]})";

INSTANTIATE_TEST_SUITE_P(
    Table, Shapes,
    ::testing::Values(ShapeCase{"SpheresApart", kSphere, kSphere, {2.1f, 0, 0}, {}, false},
                      ShapeCase{"SpheresTouching", kSphere, kSphere, {2, 0, 0}, {}, true},
                      // The boxes of these spheres overlap at the corner; the spheres do not.
                      ShapeCase{"SpheresDiagonal", kSphere, kSphere, {1.5f, 1.5f, 1.5f}, {}, false},
                      ShapeCase{"SphereNearBoxCorner", kSphere, kBox, {1.8f, 1.8f, 0}, {}, false},
                      ShapeCase{"SphereOnBoxFace", kSphere, kBox, {1.9f, 0, 0}, {}, true},
                      ShapeCase{"BoxesApart", kBox, kBox, {2.2f, 0, 0}, {}, false},
                      // Turned 45 degrees, the second box reaches 1.41 towards the first.
                      ShapeCase{"TurnedBoxReaches", kBox, kBox, {2.3f, 0, 0}, {0, 45, 0}, true},
                      ShapeCase{"TurnedBoxShort", kBox, kBox, {2.5f, 0, 0}, {0, 45, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Triggers, EnterOncePerOverlapOnBothObjectsAndAgainAfterParting) {
  test::World world;
  world.LoadSceneText(R"({"objects": [
      {"name": "Gate", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "Contacts"}]},
      {"name": "Ball", "position": [5, 0, 0], "components": [{"type": "SphereCollider", "radius": 0.5}, {"type": "Contacts"}]},
      {"name": "Crate", "position": [0, 0, 3], "components": [{"type": "BoxCollider"}, {"type": "Contacts"}]}]})");
  engine::Transform& ball = world.Get("Ball").GetTransform();
  auto& gate = world.Get<Contacts>("Gate");
  auto& hits = world.Get<Contacts>("Ball");
  world.Step();
  ball.SetPosition({1.2f, 0, 0});
  world.Step(3);  // stays inside: one enter each
  EXPECT_EQ(gate.enters, 1);
  EXPECT_EQ(hits.enters, 1);
  ball.SetPosition({1.45f, 1.45f, 0});  // out of the box shape, its bounds still touching
  world.Step();
  ball.SetPosition({1.2f, 0, 0});  // back in: a new overlap
  world.Step();
  EXPECT_EQ(gate.enters, 2);
  world.Get("Crate").GetTransform().SetPosition({5, 0, 0});  // two solids: nothing to report
  ball.SetPosition({5, 0, 0});
  world.Step(2);
  EXPECT_EQ(world.Get<Contacts>("Crate").enters, 0);
}

}  // namespace
