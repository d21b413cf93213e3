/*
 * Loads small scenes into a test world, steps it, and inspects the RenderFrame that RenderSystem
 * has filled. A helper supplies the camera, so a test describes only the objects placed in front
 * of it or behind it. Labels are checked for being kept or dropped, flares for fading over many
 * steps, and meshes for being sorted into two lists. The frame is held by reference, so one taken
 * before a step shows the results after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/LensFlare.hpp"
#include "engine/render/RenderSystem.hpp"
#include "tests/support/World.hpp"

namespace engine {
namespace {

// A camera at the origin looking down +z, and whatever the case adds in front of it.
std::string Scene(const std::string& objects) {
  // A comma follows the camera, so `objects` must hold at least one JSON object; several are
  // passed as one string with commas between them.
  return R"({"objects": [
    {"name": "Eye", "components": [{"type": "Camera", "nearClip": 0.3, "farClip": 100}]},)" +
         objects + "]}";
}

struct LabelCase {
  // Also becomes the test's name, once spaces are replaced.
  const char* what;
  const char* object;
  // True expects exactly one label in the frame, false expects none.
  bool inFrame;
};

class FrameLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(FrameLabels, OnlyLabelsThatWouldShowAreInTheFrame) {
  test::World world;
  // The smallest label shown depends on the quality level, so the level is fixed before the scene
  // is stepped.
  Application::SetQualityLevel(5);
  world.LoadSceneText(Scene(GetParam().object));
  world.Step();
  const RenderFrame& frame = world.Engine().System<RenderSystem>().Frame();
  ASSERT_TRUE(frame.hasCamera);
  // An assertion that ends the test, because labels[0] is read below and must exist.
  ASSERT_EQ(frame.labels.size(), GetParam().inFrame ? 1u : 0u);
  if (!GetParam().inFrame) return;
  const RenderFrame::Label& l = frame.labels[0];
  EXPECT_EQ(*l.text, "42");
  // Straight ahead: the middle of the screen, in front of the far plane.
  EXPECT_NEAR(l.at.x, frame.screen.x / 2, 0.5f);
  // Half a pixel of tolerance on either axis absorbs rounding in the projection.
  EXPECT_NEAR(l.at.y, frame.screen.y / 2, 0.5f);
  EXPECT_GT(l.linePixels, 1.0f);
  // Strictly inside -1 to 1, because a label 10 units away lies between the near plane at 0.3 and
  // the far plane at 100.
  EXPECT_GT(l.ndcDepth, -1.0f);
  EXPECT_LT(l.ndcDepth, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameLabels,
    ::testing::Values(LabelCase{"shown", R"({"name": "L", "position": [0, 0, 10],
          "components": [{"type": "TextMesh", "text": "42", "color": [1, 1, 1]}]})",
                                true},
                      LabelCase{"hidden enemy", R"({"name": "L", "active": false, "position": [0, 0, 10],
          "components": [{"type": "TextMesh", "text": "42", "color": [1, 1, 1]}]})",
                                false},
                      LabelCase{"label switched off", R"({"name": "L", "position": [0, 0, 10],
          "components": [{"type": "TextMesh", "text": "42", "color": [1, 1, 1], "enabled": false}]})",
                                false},
                      LabelCase{"transparent", R"({"name": "L", "position": [0, 0, 10],
          "components": [{"type": "TextMesh", "text": "42", "color": [1, 1, 1, 0]}]})",
                                false},
                      LabelCase{"empty", R"({"name": "L", "position": [0, 0, 10],
          "components": [{"type": "TextMesh", "text": "", "color": [1, 1, 1]}]})",
                                false},
                      LabelCase{"behind the camera", R"({"name": "L", "position": [0, 0, -10],
          "components": [{"type": "TextMesh", "text": "42", "color": [1, 1, 1]}]})",
                                false},
                      LabelCase{"beyond the far plane", R"({"name": "L", "position": [0, 0, 200],
          "components": [{"type": "TextMesh", "text": "42", "color": [1, 1, 1]}]})",
                                false},
                      LabelCase{"too small to read", R"({"name": "L", "position": [0, 0, 10],
          "components": [{"type": "TextMesh", "text": "42", "color": [1, 1, 1], "characterSize": 0.0001}]})",
                                false}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "hidden enemy" becomes
      // "hidden_enemy".
      std::string name = info.param.what;
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

TEST(RenderFrame, FlaresFadeWithoutAWindow) {
  test::World world;
  Application::SetQualityLevel(5);
  world.LoadSceneText(Scene(R"({"name": "Lamp", "position": [0, 0, 10],
    "components": [{"type": "LensFlare", "color": [1, 0.5, 0, 1], "fadeSpeed": 3}]})"));
  // Both references are taken once, before the first step, and read again after each later one.
  const LensFlare& lamp = world.Get<LensFlare>("Lamp");
  const RenderFrame& frame = world.Engine().System<RenderSystem>().Frame();
  world.Step(10);  // a tenth of the way per 1/60 s x 3 fades per second: half way
  EXPECT_NEAR(lamp.shown, 0.5f, 1e-4f);
  ASSERT_EQ(frame.flares.size(), 1u);
  // The flare's own alpha is 1, so the drawn alpha equals the faded amount.
  EXPECT_NEAR(frame.flares[0].color.a, 0.5f, 1e-4f);
  // The size follows the screen height alone, so the half-faded flare already has its full
  // diameter.
  EXPECT_NEAR(frame.flares[0].diameter, LensFlare::kScreenFraction * frame.screen.y, 1e-3f);

  // Out of view it fades out again, and once gone it is not drawn.
  world.Get("Lamp").GetTransform().SetPosition({0, 0, -10});
  // Fading out runs at the same rate as fading in: 0.5 gained in ten steps is 0.05 a step, so five
  // steps bring 0.5 down to 0.25 and five more reach zero.
  world.Step(5);
  EXPECT_NEAR(lamp.shown, 0.25f, 1e-4f);
  world.Step(5);
  // Near zero this comparison allows almost no slack, so a rounding remainder such as 1e-8 would
  // fail: the fade has to end on zero itself.
  EXPECT_FLOAT_EQ(lamp.shown, 0.0f);
  EXPECT_TRUE(frame.flares.empty());
}

TEST(RenderFrame, MeshesSplitIntoOpaqueAndBlendedFarToNear) {
  test::World world;
  // The near pane is listed before the far one, so the order expected below can only come from
  // sorting. Ghost has alpha 0 and Hidden is switched off, and neither may reach a list.
  world.LoadSceneText(Scene(R"(
    {"name": "Near glass", "position": [0, 0, 5], "components": [{"type": "MeshRenderer", "color": [1, 1, 1, 0.5]}]},
    {"name": "Wall", "position": [0, 0, 20], "components": [{"type": "MeshRenderer"}]},
    {"name": "Far glass", "position": [0, 0, 15], "components": [{"type": "MeshRenderer", "color": [1, 1, 1, 0.5]}]},
    {"name": "Ghost", "position": [0, 0, 8], "components": [{"type": "MeshRenderer", "color": [1, 1, 1, 0]}]},
    {"name": "Hidden", "position": [0, 0, 8], "components": [{"type": "MeshRenderer", "visible": false}]})"));
  world.Step();
  const RenderFrame& frame = world.Engine().System<RenderSystem>().Frame();
  ASSERT_EQ(frame.opaque.size(), 1u);
  // The camera sits at the origin looking down +z, so depth equals the object's z. Wall gives no
  // colour and counts as opaque.
  EXPECT_FLOAT_EQ(frame.opaque[0].depth, 20.0f);
  ASSERT_EQ(frame.blended.size(), 2u);
  // Blended surfaces mix with what is already drawn, so the farther pane at 15 must come before
  // the nearer one at 5.
  EXPECT_FLOAT_EQ(frame.blended[0].depth, 15.0f);
  EXPECT_FLOAT_EQ(frame.blended[1].depth, 5.0f);
  EXPECT_FLOAT_EQ(frame.blended[1].color.a, 0.5f);
}

}  // namespace
}  // namespace engine
