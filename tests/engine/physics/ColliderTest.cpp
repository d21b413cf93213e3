#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/Collider.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "tests/support/World.hpp"

namespace {

// Counts the trigger contacts its object receives, and from whom, in order.
struct Contacts : engine::Component {
  int enters = 0;
  std::vector<std::string> from;
  void OnTriggerEnter(engine::Collider& other) override {
    ++enters;
    from.push_back(other.Owner().Name());
  }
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

struct SweepCase {
  const char* name;
  const char* a;          // components of the moving object A
  const char* b;          // components of object B, which ends at the origin
  engine::Vec3 from, to;  // A's centre
  engine::Vec3 rotation;  // of B, degrees
  engine::Vec3 motionB;   // how far B moved meanwhile
  float when;             // expected first contact, a fraction of the step; < 0 for none
};

class Sweeps : public ::testing::TestWithParam<SweepCase> {};

TEST_P(Sweeps, FirstContactAlongTheRelativePath) {
  const SweepCase& c = GetParam();
  test::World world;
  world.LoadSceneText(std::string(R"({"objects": [{"name": "A", "components": [)") + c.a + R"(]},
      {"name": "B", "components": [)" +
                      c.b + "]}]}");
  world.Get("A").GetTransform().SetPosition(c.to);
  world.Get("B").GetTransform().SetRotation(engine::QuatFromEuler(c.rotation));
  const auto& a = world.Get<engine::Collider>("A");
  const auto& b = world.Get<engine::Collider>("B");
  const std::optional<float> when = engine::SweptContact(a, c.to - c.from, b, c.motionB);
  if (c.when < 0) {
    EXPECT_FALSE(when) << "met at " << *when;
  } else {
    ASSERT_TRUE(when);
    EXPECT_NEAR(*when, c.when, 1e-4f);
  }
  // Seen from the other side it is the same contact.
  EXPECT_EQ(engine::SweptContact(b, c.motionB, a, c.to - c.from).has_value(), when.has_value());
}

constexpr const char* kBall = R"({"type": "SphereCollider", "radius": 0.5})";
constexpr const char* kCube = R"({"type": "BoxCollider", "size": [1, 1, 1]})";
const float kRoot2 = std::sqrt(2.0f);

// Unless said otherwise A flies 20 units along x through B's centre line; a sphere of radius 0.5
// meets the box of half size 1 when its centre is 1.5 short of B's centre: t = (10 - 1.5) / 20.
INSTANTIATE_TEST_SUITE_P(
    Table, Sweeps,
    ::testing::Values(
        SweepCase{"SphereThroughSphere", kBall, kSphere, {-10, 0, 0}, {10, 0, 0}, {}, {}, 0.425f},
        // 1.4 to the side of a sphere of reach 1.5: contact when x = -sqrt(1.5^2 - 1.4^2).
        SweepCase{"SphereGrazesSphere",
                  kBall,
                  kSphere,
                  {-10, 1.4f, 0},
                  {10, 1.4f, 0},
                  {},
                  {},
                  (10 - std::sqrt(2.25f - 1.96f)) / 20},
        SweepCase{"SpherePassesBesideSphere", kBall, kSphere, {-10, 1.6f, 0}, {10, 1.6f, 0}, {}, {}, -1},
        SweepCase{"SphereThroughBoxFace", kBall, kBox, {-10, 0, 0}, {10, 0, 0}, {}, {}, 0.425f},
        // Past an edge the reach is round: 0.3 off two faces, contact when (x + 1)^2 = 0.25 - 0.18.
        SweepCase{"SphereCatchesBoxEdge",
                  kBall,
                  kBox,
                  {-10, 1.3f, 1.3f},
                  {10, 1.3f, 1.3f},
                  {},
                  {},
                  (9 - std::sqrt(0.07f)) / 20},
        // Inside the box grown by the radius, but 0.57 from the edge: a slab test would call it a hit.
        SweepCase{"SpherePassesBoxEdge", kBall, kBox, {-10, 1.4f, 1.4f}, {10, 1.4f, 1.4f}, {}, {}, -1},
        // Turned 45 degrees, the box points a corner at A, sqrt(2) from its centre.
        SweepCase{"SphereMeetsTurnedBoxCorner",
                  kBall,
                  kBox,
                  {-10, 0, 0},
                  {10, 0, 0},
                  {0, 45, 0},
                  {},
                  (10 - kRoot2 - 0.5f) / 20},
        SweepCase{"SphereGrazesTurnedBoxCorner",
                  kBall,
                  kBox,
                  {-10, 0, 1.85f},
                  {10, 0, 1.85f},
                  {0, 45, 0},
                  {},
                  (10 - std::sqrt(0.25f - (1.85f - kRoot2) * (1.85f - kRoot2))) / 20},
        SweepCase{"SpherePassesTurnedBox", kBall, kBox, {-10, 0, 1.95f}, {10, 0, 1.95f}, {0, 45, 0}, {}, -1},
        SweepCase{"SphereStopsShortOfBox", kBall, kBox, {-10, 0, 0}, {-1.6f, 0, 0}, {}, {}, -1},
        SweepCase{"SphereStartsInsideBox", kBall, kBox, {0.2f, 0, 0}, {5, 0, 0}, {}, {}, 0},
        SweepCase{"SphereStandingInBox", kBall, kBox, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {}, {}, 0},
        SweepCase{"CubeThroughBox", kCube, kBox, {-10, 0, 0}, {10, 0, 0}, {}, {}, 0.425f},
        SweepCase{"CubePassesAboveBox", kCube, kBox, {-10, 1.6f, 0}, {10, 1.6f, 0}, {}, {}, -1},
        SweepCase{"CubeMeetsTurnedBoxCorner",
                  kCube,
                  kBox,
                  {-10, 0, 0},
                  {10, 0, 0},
                  {0, 45, 0},
                  {},
                  (10 - kRoot2 - 0.5f) / 20},
        // Both move: B comes 10 units towards A, so they close 30 units in the step.
        SweepCase{"SphereMeetsOncomingBox",
                  kBall,
                  kBox,
                  {-10, 0, 0},
                  {10, 0, 0},
                  {},
                  {-10, 0, 0},
                  (20 - 1.5f) / 30},
        // B crosses A's path, 6 units aside of where B ends. Seen from B, A runs from
        // (-6, 0, -10) to (6, 0, 10) and reaches the face z = -1.5 at x = -0.9, within the face.
        SweepCase{"SphereMeetsBoxCrossingItsPath",
                  kBall,
                  kBox,
                  {6, 0, -10},
                  {6, 0, 10},
                  {},
                  {-12, 0, 0},
                  8.5f / 20}),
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

// A swept trigger that jumps across two boxes in one step meets them in the order of its path
// (here against the lane axis, the broadphase's own order), and each passage counts once.
TEST(Triggers, SweptTriggerMeetsWhatItCrossedInPathOrderOncePerPassage) {
  test::World world;
  world.LoadSceneText(R"({"objects": [
      {"name": "Far", "position": [0, 0, 6], "components": [{"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "Contacts"}]},
      {"name": "Near", "position": [0, 0, 12], "components": [{"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "Contacts"}]},
      {"name": "Shot", "position": [0, 0, 20], "components": [{"type": "SphereCollider", "isTrigger": true, "swept": true, "radius": 0.2}, {"type": "Contacts"}]},
      {"name": "Slow", "position": [3, 0, 20], "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.2}, {"type": "Contacts"}]}]})");
  auto& shot = world.Get<Contacts>("Shot");
  engine::Transform& at = world.Get("Shot").GetTransform();
  world.Step();
  at.SetPosition({0, 0, 0});
  world.Get("Slow").GetTransform().SetPosition({3, 0, 0});
  world.Step();
  EXPECT_EQ(shot.from, (std::vector<std::string>{"Near", "Far"}));
  EXPECT_EQ(world.Get<Contacts>("Near").enters, 1);
  EXPECT_EQ(world.Get<Contacts>("Far").enters, 1);
  EXPECT_EQ(world.Get<Contacts>("Slow").enters, 0) << "without the flag only the step's end counts";

  at.SetPosition({0, 0, 6});  // back into Far, and stays there
  world.Step(3);
  at.SetPosition({0, 0, 5.8f});
  world.Step();
  at.SetPosition({0, 0, 30});  // out of Far and through Near
  world.Step();
  EXPECT_EQ(shot.from, (std::vector<std::string>{"Near", "Far", "Far", "Near"}));
}

}  // namespace
