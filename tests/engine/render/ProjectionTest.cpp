#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/Camera.hpp"
#include "tests/support/World.hpp"

namespace engine {
namespace {

struct ProjectionCase {
  std::string name;
  Vec3 cameraPosition;
  Vec3 cameraEuler;  // degrees
  Vec3 world;
  Vec3 expected;  // pixels from the bottom-left, then depth in world units
};

class Projection : public ::testing::TestWithParam<ProjectionCase> {};

// A 1280 x 720 screen, 60 degrees vertical: the top edge at depth d lies d x tan(30) above the
// centre, the right edge d x tan(30) x 16 / 9 to its right.
TEST_P(Projection, WorldPointLandsOnTheExpectedPixel) {
  const ProjectionCase& c = GetParam();
  test::World world;
  GameObject& o = world.Engine().CreateObject("Main Camera");
  o.GetTransform().SetPosition(c.cameraPosition);
  o.GetTransform().SetLocalEulerAngles(c.cameraEuler);
  Camera& cam = o.AddComponent<Camera>();
  const Vec3 p = cam.WorldToScreenPoint(c.world, {1280, 720});
  EXPECT_NEAR(p.x, c.expected.x, 0.05f);
  EXPECT_NEAR(p.y, c.expected.y, 0.05f);
  EXPECT_NEAR(p.z, c.expected.z, 1e-4f);
}

const float kTan30 = std::tan(glm::radians(30.0f));

INSTANTIATE_TEST_SUITE_P(
    Table, Projection,
    ::testing::Values(
        ProjectionCase{"AheadIsTheCentre", {0, 1, -10}, {0, 0, 0}, {0, 1, 0}, {640, 360, 10}},
        ProjectionCase{"TopEdge", {0, 0, 0}, {0, 0, 0}, {0, 10 * kTan30, 10}, {640, 720, 10}},
        ProjectionCase{"PlusXIsRight", {0, 0, 0}, {0, 0, 0}, {10 * kTan30 * 16 / 9, 0, 10}, {1280, 360, 10}},
        ProjectionCase{"MinusXIsLeftAndBelow",
                       {0, 0, 0},
                       {0, 0, 0},
                       {-5 * kTan30 * 16 / 9, -5 * kTan30, 10},
                       {320, 180, 10}},
        // Turned right by 90 degrees the camera looks along +x, with -z to its right.
        ProjectionCase{"YawedRight", {0, 0, 0}, {0, 90, 0}, {4, 0, -4 * kTan30 * 16 / 9}, {1280, 360, 4}},
        // Pitched down by 30 degrees, a point on the ground straight ahead at the optical axis.
        ProjectionCase{"PitchedDown", {0, 10, 0}, {30, 0, 0}, {0, 0, 10 / kTan30}, {640, 360, 20}},
        ProjectionCase{"BehindHasNegativeDepth", {0, 0, 0}, {0, 0, 0}, {0, 0, -3}, {640, 360, -3}}),
    [](const auto& info) { return info.param.name; });

TEST(ProjectionScale, PixelsPerUnitShrinkWithDistance) {
  test::World world;
  Camera& cam = world.Engine().CreateObject("c").AddComponent<Camera>();
  // At depth d the screen spans 2 d tan(30) units vertically.
  EXPECT_NEAR(cam.PixelsPerUnitAt(10, 720), 720 / (20 * kTan30), 1e-3f);
  EXPECT_NEAR(cam.PixelsPerUnitAt(20, 720), cam.PixelsPerUnitAt(10, 720) / 2, 1e-3f);
  EXPECT_EQ(cam.PixelsPerUnitAt(0, 720), 0);
  // The projection agrees: one unit up at depth 10 moves a point by PixelsPerUnitAt(10) pixels.
  const float y0 = cam.WorldToScreenPoint({0, 0, 10}, {1280, 720}).y;
  const float y1 = cam.WorldToScreenPoint({0, 1, 10}, {1280, 720}).y;
  EXPECT_NEAR(y1 - y0, cam.PixelsPerUnitAt(10, 720), 1e-2f);
}

}  // namespace
}  // namespace engine
