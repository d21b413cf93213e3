#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <SDL.h>
#include <stb/stb_image.h>

#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/LensFlare.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SceneLighting.hpp"
#include "engine/render/TextMesh.hpp"
#include "engine/render/TextMetrics.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/Text.hpp"
#include "tests/support/World.hpp"
#include "tests/window/GlWindow.hpp"

namespace engine {
namespace {

// A red box of 2 m ahead of the camera, a small green box to the right, on a plain blue sky.
// The sun shines along +z, straight onto the faces that look at the camera: a box drawn with
// the wrong faces culled shows its unlit far side.
const char* kBoxScene = R"({"objects": [
  {"name": "Settings", "components": [{"type": "SceneLighting", "skyTopColor": [0, 0, 1],
    "skyBottomColor": [0, 0, 1], "ambientColor": [1, 1, 1], "ambientIntensity": 0.2,
    "sunDirection": [0, 0, 1], "sunColor": [1, 1, 1], "sunIntensity": 0.8}]},
  {"name": "Main Camera", "position": [0, 0, -5], "components": [{"type": "Camera", "fieldOfView": 60}]},
  {"name": "Box", "components": [{"type": "MeshRenderer", "shape": "Box", "size": [2, 2, 2], "color": [1, 0, 0]}]},
  {"name": "Right", "position": [3.5, 0, 0], "components": [{"type": "MeshRenderer", "size": [1, 1, 1],
    "color": [0, 1, 0]}]}]})";

TEST_F(GlWindow, RedBoxOnBlueSkyWithPlusXOnTheRight) {
  world->LoadSceneText(kBoxScene);
  world->Step();
  const std::string path = test::TempPath("box.png");
  ASSERT_TRUE(app->Screenshot(world->Engine(), path));
  int w = 0, h = 0, n = 0;
  stbi_uc* png = stbi_load(path.c_str(), &w, &h, &n, 3);
  ASSERT_NE(png, nullptr) << path;
  const Vec2 size = app->Window().DrawableSize();
  EXPECT_EQ(w, static_cast<int>(size.x));
  EXPECT_EQ(h, static_cast<int>(size.y));
  const auto png_at = [&](int x, int yFromTop) {
    const stbi_uc* p =
        png + (static_cast<size_t>(yFromTop) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
    return Rgb{p[0], p[1], p[2]};
  };
  EXPECT_RGB_NEAR(png_at(w / 2, h / 2), 255, 0, 0, 8);
  EXPECT_RGB_NEAR(png_at(2, 2), 0, 0, 255, 8);
  EXPECT_RGB_NEAR(png_at(w - 3, h - 3), 0, 0, 255, 8);
  stbi_image_free(png);

  // The green box at +x: on the right of the centre at its projected place, not on the left.
  Frame();
  const Vec3 right = Camera::Main()->WorldToScreenPoint(
      {3.5f, 0, -0.5f}, {static_cast<float>(width), static_cast<float>(height)});
  EXPECT_GT(right.x, width * 0.75f);
  EXPECT_RGB_NEAR(At(static_cast<int>(right.x), static_cast<int>(right.y)), 0, 255, 0, 8);
  EXPECT_RGB_NEAR(At(width - 1 - static_cast<int>(right.x), static_cast<int>(right.y)), 0, 0, 255, 8);
  EXPECT_EQ(app->Renderer()->LastDrawCalls(), 1);  // both boxes, whatever their sizes, in one call
}

TEST_F(GlWindow, OpenGlEsContextDrawsTheSameScene) {
  // What phones offer; the shaders must compile as GLSL ES 3.00 too.
  SdlApp es;
  WindowOptions o;
  o.width = 320;
  o.height = 180;
  o.gles = true;
  if (!es.Open(o)) GTEST_SKIP() << "this driver offers no OpenGL ES 3.0 context: " << es.Error();
  ASSERT_TRUE(es.Window().IsGles());
  EngineOptions eo;
  eo.platform = &es.Platform();
  test::World esWorld(eo);
  es.Attach(esWorld.Engine());
  esWorld.LoadSceneText(kBoxScene);
  esWorld.LoadSceneText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Label", "components": [{"type": "Text", "text": "ES", "fontSize": 200, "color": [1, 1, 1]}]}]}]})");
  esWorld.Step();
  const Vec2 size = es.Window().DrawableSize();
  const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  const std::vector<std::uint8_t> px = GlScreenshot::ReadPixels(w, h);
  const auto at = [&](int x, int yFromTop) {
    const size_t i = (static_cast<size_t>(yFromTop) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    return Rgb{px[i], px[i + 1], px[i + 2]};
  };
  EXPECT_RGB_NEAR(at(w / 2, h / 2), 255, 0, 0, 8);
  EXPECT_RGB_NEAR(at(w - 3, h - 3), 0, 0, 255, 8);
  EXPECT_GT(CountNear(px, w, h, {0, 0, size.x, size.y}, {255, 255, 255}, 40), 20);
  es.Detach(esWorld.Engine());
}

struct LookCase {
  std::string name;
  std::string lighting;  // fields of the SceneLighting
  std::string material;  // the box's material fields, or empty
  Rgb centre, corner;
};

void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

class GlLook : public GlWindow, public ::testing::WithParamInterface<LookCase> {};

// The box in front of a plain sky, with the scene settings of each row.
TEST_P(GlLook, SceneSettingsShowOnScreen) {
  const LookCase& c = GetParam();
  std::string scene = R"({"objects": [
    {"name": "Settings", "components": [{"type": "SceneLighting", "skyTopColor": [0, 0, 1],
      "skyBottomColor": [0, 0, 1], "sunDirection": [0, 0, 1], "sunColor": [1, 1, 1], )" +
                      c.lighting + R"(}]},
    {"name": "Main Camera", "position": [0, 0, -5], "components": [{"type": "Camera"}]},
    {"name": "Box", "components": [{"type": "MeshRenderer", "size": [2, 2, 2], "color": [1, 0, 0]}]}]})";
  world->LoadSceneText(scene);
  if (!c.material.empty()) {
    auto m = std::make_shared<Material>();
    MeshRenderer& box = world->Get<MeshRenderer>("Box");
    if (c.material == "unlit") m->unlit = true;
    if (c.material == "emissive") m->emission = {0, 0.5f, 0, 1};
    box.material = m;
  }
  Frame();
  EXPECT_RGB_NEAR(AtFraction(0.5f, 0.5f), c.centre.r, c.centre.g, c.centre.b, 10);
  EXPECT_RGB_NEAR(AtFraction(0.02f, 0.98f), c.corner.r, c.corner.g, c.corner.b, 10);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GlLook,
    ::testing::Values(
        LookCase{"SunOnly", R"("ambientIntensity": 0, "sunIntensity": 1)", "", {255, 0, 0}, {0, 0, 255}},
        LookCase{"HalfAmbientNoSun",
                 R"("ambientColor": [1, 1, 1], "ambientIntensity": 0.5, "sunIntensity": 0)",
                 "",
                 {128, 0, 0},
                 {0, 0, 255}},
        // Thick fog swallows the box 5 m away; the sky is not fogged.
        LookCase{"Fog",
                 R"("sunIntensity": 1, "fog": true, "fogColor": [0, 1, 0], "fogDensity": 0.6)",
                 "",
                 {0, 255, 0},
                 {0, 0, 255}},
        // The same fog starting beyond the box leaves it clear.
        LookCase{
            "FogStartsAtItsDistance",
            R"("sunIntensity": 1, "fog": true, "fogColor": [0, 1, 0], "fogDensity": 0.6, "fogStart": 10)",
            "",
            {255, 0, 0},
            {0, 0, 255}},
        LookCase{"FogOffIgnoresItsColour",
                 R"("sunIntensity": 1, "fog": false, "fogColor": [0, 1, 0], "fogDensity": 0.6)",
                 "",
                 {255, 0, 0},
                 {0, 0, 255}},
        LookCase{"SkyExposure", R"("sunIntensity": 1, "skyExposure": 0.5)", "", {255, 0, 0}, {0, 0, 128}},
        LookCase{"UnlitIgnoresDarkness",
                 R"("ambientIntensity": 0, "sunIntensity": 0)",
                 "unlit",
                 {255, 0, 0},
                 {0, 0, 255}},
        LookCase{"EmissionAddsLight",
                 R"("ambientIntensity": 0, "sunIntensity": 0)",
                 "emissive",
                 {0, 128, 0},
                 {0, 0, 255}}),
    [](const auto& info) { return info.param.name; });

TEST_F(GlWindow, WithoutLightingTheCameraClearColourShows) {
  world->LoadSceneText(R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera", "clearColor": [1, 1, 0]}]}]})");
  Frame();
  EXPECT_RGB_NEAR(AtFraction(0.5f, 0.5f), 255, 255, 0, 4);
}

TEST_F(GlWindow, SeeThroughBoxBlendsOverTheSky) {
  world->LoadSceneText(R"({"objects": [
    {"name": "Settings", "components": [{"type": "SceneLighting", "skyTopColor": [0, 0, 1],
      "skyBottomColor": [0, 0, 1], "ambientColor": [1, 1, 1], "ambientIntensity": 1, "sunIntensity": 0}]},
    {"name": "Main Camera", "position": [0, 0, -5], "components": [{"type": "Camera"}]},
    {"name": "Glass", "components": [{"type": "MeshRenderer", "size": [2, 2, 0.1], "color": [1, 0, 0, 0.5]}]}]})");
  Frame();
  EXPECT_RGB_NEAR(AtFraction(0.5f, 0.5f), 128, 0, 128, 10);
}

// Small shapes share a call whatever their sizes and colours, a mirrored one showing its front
// faces too; a sphere this near has a mesh of its own; see-through ones keep their far-to-near
// order inside one call.
TEST_F(GlWindow, ObjectsOfOneShapeShareADrawCallAndKeepTheirOwnLook) {
  world->LoadSceneText(R"({"objects": [
    {"name": "Settings", "components": [{"type": "SceneLighting", "skyTopColor": [0, 0, 1],
      "skyBottomColor": [0, 0, 1], "ambientColor": [1, 1, 1], "ambientIntensity": 0.2,
      "sunDirection": [0, 0, 1], "sunColor": [1, 1, 1], "sunIntensity": 0.8}]},
    {"name": "Main Camera", "position": [0, 0, -5], "components": [{"type": "Camera", "fieldOfView": 60}]},
    {"name": "Small", "position": [-3, 1, 0], "components": [{"type": "MeshRenderer", "size": [0.5, 0.5, 0.5], "color": [1, 0, 0]}]},
    {"name": "Tall", "position": [-1.5, 1, 0], "components": [{"type": "MeshRenderer", "size": [0.6, 1.5, 0.6], "color": [0, 1, 0]}]},
    {"name": "Wide", "position": [0, 1, 0], "components": [{"type": "MeshRenderer", "size": [1, 0.5, 1], "color": [1, 1, 0]}]},
    {"name": "Mirrored", "position": [1.5, 1, 0], "scale": [-1, 1, 1], "components": [{"type": "MeshRenderer", "size": [0.8, 0.8, 0.8], "color": [0, 1, 1]}]},
    {"name": "Ball", "position": [3, 1, 0], "components": [{"type": "MeshRenderer", "shape": "Sphere", "size": [0.8, 0.8, 0.8], "color": [1, 0, 1]}]},
    {"name": "FarGlass", "position": [0, -1.5, 1], "components": [{"type": "MeshRenderer", "size": [1, 1, 0.1], "color": [1, 0, 0, 0.5]}]},
    {"name": "NearGlass", "position": [0, -1.5, 0], "components": [{"type": "MeshRenderer", "size": [1, 1, 0.1], "color": [0, 1, 0, 0.5]}]}]})");
  Frame();
  const Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
  const auto at = [&](Vec3 p) {
    const Vec3 s = Camera::Main()->WorldToScreenPoint(p, screen);
    return At(static_cast<int>(s.x), static_cast<int>(s.y));
  };
  // Front faces lit by ambient 0.2 plus the full sun: each object in its own colour.
  EXPECT_RGB_NEAR(at({-3, 1, -0.25f}), 255, 0, 0, 8);
  EXPECT_RGB_NEAR(at({-1.5f, 1, -0.3f}), 0, 255, 0, 8);
  EXPECT_RGB_NEAR(at({0, 1, -0.5f}), 255, 255, 0, 8);
  EXPECT_RGB_NEAR(at({1.5f, 1, -0.4f}), 0, 255, 255, 8);
  EXPECT_RGB_NEAR(at({3, 1, -0.4f}), 255, 0, 255, 8);
  // Sizes come from the instance: the small box ends where its half size says.
  EXPECT_RGB_NEAR(at({-3, 1.4f, -0.25f}), 0, 0, 255, 8);
  // Green at half over red at half over blue.
  EXPECT_RGB_NEAR(at({0, -1.5f, -0.05f}), 64, 128, 64, 10);
  // The boxes, mirrored one included; the sphere; the two glasses.
  EXPECT_EQ(app->Renderer()->LastDrawCalls(), 3);
}

TEST_F(GlWindow, HiddenOrDisabledRenderersAreNotDrawn) {
  world->LoadSceneText(kBoxScene);
  world->Get<MeshRenderer>("Box").visible = false;
  world->Get<MeshRenderer>("Right").SetEnabled(false);
  Frame();
  EXPECT_RGB_NEAR(AtFraction(0.5f, 0.5f), 0, 0, 255, 8);
  EXPECT_EQ(app->Renderer()->LastDrawCalls(), 0);
}

TEST_F(GlWindow, LensFlareGlowsAtItsProjectedPointAndFadesIn) {
  world->LoadSceneText(R"({"objects": [
    {"name": "Settings", "components": [{"type": "SceneLighting", "skyTopColor": [0, 0, 0.2],
      "skyBottomColor": [0, 0, 0.2]}]},
    {"name": "Main Camera", "components": [{"type": "Camera"}]},
    {"name": "Lamp", "position": [-2, 1, 10], "components": [{"type": "LensFlare", "brightness": 1,
      "color": [1, 1, 0], "fadeSpeed": 3}]}]})");
  const Vec3 p = Camera::Main()->WorldToScreenPoint({-2, 1, 10}, app->Window().DrawableSize());
  Frame();
  const int firstRed = At(static_cast<int>(p.x), static_cast<int>(p.y)).r;
  Frame(30);  // half a second at 3 fades per second: fully in
  EXPECT_FLOAT_EQ(world->Get<LensFlare>("Lamp").shown, 1.0f);
  const Rgb centre = At(static_cast<int>(p.x), static_cast<int>(p.y));
  EXPECT_GT(centre.r, 200);
  EXPECT_GT(centre.r, firstRed);
  // Additive over the sky: the sky's blue stays.
  EXPECT_GE(centre.b, 45);
  // Far from the glow the sky is untouched.
  EXPECT_RGB_NEAR(AtFraction(0.95f, 0.05f), 0, 0, 51, 3);

  // Brightness 0 shows nothing.
  world->Get<LensFlare>("Lamp").brightness = 0;
  Frame();
  EXPECT_RGB_NEAR(At(static_cast<int>(p.x), static_cast<int>(p.y)), 0, 0, 51, 3);
}

TEST_F(GlWindow, TextMeshLabelSitsAboveItsObject) {
  world->LoadSceneText(R"({"objects": [
    {"name": "Settings", "components": [{"type": "SceneLighting", "skyTopColor": [0, 0, 1],
      "skyBottomColor": [0, 0, 1]}]},
    {"name": "Main Camera", "components": [{"type": "Camera"}]},
    {"name": "Label", "position": [0, 1, 8], "components": [{"type": "TextMesh", "text": "100",
      "color": [1, 1, 1], "characterSize": 1, "fontSize": 10, "anchor": "LowerCenter"}]}]})");
  Frame();
  const Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
  const Vec3 p = Camera::Main()->WorldToScreenPoint({0, 1, 8}, screen);
  // One line is 1 m tall (characterSize 1 x fontSize 10 / 10) at 8 m.
  const float line = Camera::Main()->PixelsPerUnitAt(8, screen.y);
  // White pixels just above the anchor point, none below it or far to the side.
  EXPECT_GT(
      CountNear(pixels, width, height, {p.x - 3 * line, p.y, 6 * line, 1.5f * line}, {255, 255, 255}, 40),
      20);
  EXPECT_EQ(CountNear(pixels, width, height, {p.x - 3 * line, p.y - 2 * line, 6 * line, 2 * line - 2},
                      {255, 255, 255}, 40),
            0);
  EXPECT_EQ(CountNear(pixels, width, height, {0, 0, p.x - 3 * line, screen.y}, {255, 255, 255}, 40), 0);

  world->Get<TextMesh>("Label").text = "";
  Frame();
  EXPECT_EQ(CountNear(pixels, width, height, {0, 0, screen.x, screen.y}, {255, 255, 255}, 40), 0);
}

struct LabelCase {
  std::string name;
  std::string position, size;  // of a box near the label at (0, 1, 8)
  bool shown;                  // whether the label still shows whole with the box in place
};

void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }

class GlLabel : public GlWindow, public ::testing::WithParamInterface<LabelCase> {};

// A white label 1 m tall at 8 m, with a red box placed by each row; the same frame without the
// box gives the label's own pixels to compare with.
TEST_P(GlLabel, NearerObjectsHideLabels) {
  world->LoadSceneText(R"({"objects": [
    {"name": "Settings", "components": [{"type": "SceneLighting", "skyTopColor": [0, 0, 1],
      "skyBottomColor": [0, 0, 1], "ambientColor": [1, 1, 1], "ambientIntensity": 1, "sunIntensity": 0}]},
    {"name": "Main Camera", "components": [{"type": "Camera"}]},
    {"name": "Label", "position": [0, 1, 8], "components": [{"type": "TextMesh", "text": "100",
      "color": [1, 1, 1], "characterSize": 1, "fontSize": 10}]},
    {"name": "Box", "position": )" +
                       GetParam().position + R"(, "components": [{"type": "MeshRenderer", "color": [1, 0, 0],
      "size": )" + GetParam().size +
                       "}]}]}");
  const Vec2 screen = app->Window().DrawableSize();
  const Vec3 p = Camera::Main()->WorldToScreenPoint({0, 1, 8}, screen);
  const float line = Camera::Main()->PixelsPerUnitAt(8, screen.y);
  const Rect around{p.x - 3 * line, p.y - line, 6 * line, 2 * line};
  Frame();
  const int withBox = CountNear(pixels, width, height, around, {255, 255, 255}, 40);
  world->Get<MeshRenderer>("Box").visible = false;
  Frame();
  const int alone = CountNear(pixels, width, height, around, {255, 255, 255}, 40);
  ASSERT_GT(alone, 20);
  if (GetParam().shown)
    EXPECT_GE(withBox, alone * 9 / 10);
  else
    EXPECT_EQ(withBox, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, GlLabel,
                         ::testing::Values(
                             // A wall between the camera and the label, as the gate stands before an enemy.
                             LabelCase{"BehindAWall", "[0, 1, 4]", "[4, 3, 0.5]", false},
                             LabelCase{"BeforeAWall", "[0, 1, 12]", "[8, 6, 0.5]", true},
                             // The body the label floats over: its top reaches into the lower half of the
                             // text and its front is a little nearer than the label's point.
                             LabelCase{"OverItsOwnBody", "[0, 0.4, 8]", "[1, 1.2, 0.5]", true}),
                         [](const auto& info) { return info.param.name; });

// A white label and a white unlit box side by side 25 m away in thick green fog: the label
// takes the box's fogged colour, and shows white again once the fog is off.
TEST_F(GlWindow, FarLabelFadesIntoTheFogLikeAMesh) {
  world->LoadSceneText(R"({"objects": [
    {"name": "Settings", "components": [{"type": "SceneLighting", "skyTopColor": [0, 0, 1],
      "skyBottomColor": [0, 0, 1], "fog": true, "fogColor": [0, 1, 0], "fogDensity": 0.05}]},
    {"name": "Main Camera", "components": [{"type": "Camera"}]},
    {"name": "Label", "position": [-2, 0, 25], "components": [{"type": "TextMesh", "text": "100",
      "color": [1, 1, 1], "characterSize": 3, "fontSize": 10}]},
    {"name": "Box", "position": [4, 0, 25], "components": [{"type": "MeshRenderer", "size": [2, 2, 0.1],
      "color": [1, 1, 1]}]}]})");
  auto m = std::make_shared<Material>();
  m->unlit = true;
  world->Get<MeshRenderer>("Box").material = m;
  const Vec2 screen = app->Window().DrawableSize();
  const Vec3 p = Camera::Main()->WorldToScreenPoint({-2, 0, 25}, screen);
  const Vec3 b = Camera::Main()->WorldToScreenPoint({4, 0, 25}, screen);
  const float line = 3 * Camera::Main()->PixelsPerUnitAt(25, screen.y);
  const Rect around{p.x - 2 * line, p.y - line, 4 * line, 2 * line};
  Frame();
  const Rgb fogged = At(static_cast<int>(b.x), static_cast<int>(b.y));
  ASSERT_GT(fogged.g, 150);  // the fog shows on the mesh
  ASSERT_LT(fogged.r, 220);
  EXPECT_EQ(CountNear(pixels, width, height, around, {255, 255, 255}, 40), 0);
  EXPECT_GT(CountNear(pixels, width, height, around, fogged, 12), 20);

  world->Get<SceneLighting>("Settings").fog = false;
  Frame();
  EXPECT_GT(CountNear(pixels, width, height, around, {255, 255, 255}, 40), 20);
}

// A canvas over the red box: a white rounded panel at the top-left with black text, a
// half-filled radial image at the top-right, a 2 x 2 sprite at the bottom-left, a half-filled
// bar at the bottom-right and a yellow label aligned to the lower right of a wide strip.
const char* kUiScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "position": [-660, 340, 0], "components": [
      {"type": "RectTransform", "sizeDelta": [480, 240]},
      {"type": "Image", "color": [1, 1, 1], "cornerRadius": 60}],
     "children": [{"name": "Label", "components": [
       {"type": "Text", "text": "GATE", "fontSize": 120, "alignment": "MiddleCenter", "color": [0, 0, 0], "bold": true}]}]},
    {"name": "Timer", "position": [660, 340, 0], "components": [
      {"type": "RectTransform", "sizeDelta": [240, 240]},
      {"type": "Image", "color": [0, 1, 0], "imageType": "Filled", "fillMethod": "Radial360",
       "fillOrigin": 2, "fillAmount": 0.5, "fillClockwise": true}]},
    {"name": "Picture", "position": [-660, -300, 0], "components": [
      {"type": "RectTransform", "sizeDelta": [300, 300]}, {"type": "Image"}]},
    {"name": "Bar", "position": [660, -300, 0], "components": [
      {"type": "RectTransform", "sizeDelta": [300, 100]},
      {"type": "Image", "color": [1, 0, 1], "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.5}]},
    {"name": "Note", "position": [0, -420, 0], "components": [
      {"type": "RectTransform", "sizeDelta": [900, 180]},
      {"type": "Text", "text": "Hi", "fontSize": 90, "alignment": "LowerRight", "color": [1, 1, 0]}]}]}]})";

TEST_F(GlWindow, UiDrawsOverTheScene) {
  world->LoadSceneText(kBoxScene);
  world->LoadSceneText(kUiScene);
  // Top-left red, top-right green, bottom-left blue, bottom-right white; rows top first.
  world->Get<Image>("Picture").sprite = std::make_shared<Sprite>(
      "quad", 2, 2,
      std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
  Frame();
  // Canvas scale: the 1920 x 1080 reference fitted to the drawable.
  const float s = static_cast<float>(height) / 1080;
  const float cx = static_cast<float>(width) / 2, cy = static_cast<float>(height) / 2;
  const auto at = [&](float refX, float refY) {
    return At(static_cast<int>(cx + refX * s), static_cast<int>(cy + refY * s));
  };
  // The box stays visible between the widgets.
  EXPECT_RGB_NEAR(at(0, 0), 255, 0, 0, 8);

  // Panel from (-900, 220) to (-420, 460): white inside, sky at its very corner (rounded off).
  EXPECT_RGB_NEAR(at(-880, 250), 255, 255, 255, 6);
  EXPECT_RGB_NEAR(at(-897, 457), 0, 0, 255, 12);
  // The label: black glyph pixels in the middle of the panel, and white gaps between them.
  const Rect label{cx + (-900 + 40) * s, cy + 260 * s, 400 * s, 160 * s};
  const int black = CountNear(pixels, width, height, label, {0, 0, 0}, 60);
  const int area = static_cast<int>(label.width * label.height);
  EXPECT_GT(black, area / 20);
  EXPECT_LT(black, area * 3 / 4);

  // The radial timer starts at the top and runs clockwise for half a turn: the right half.
  EXPECT_RGB_NEAR(at(660 + 60, 340), 0, 255, 0, 8);
  EXPECT_RGB_NEAR(at(660 - 60, 340), 0, 0, 255, 8);

  // The sprite's quadrants keep their places (the picture is not flipped).
  EXPECT_RGB_NEAR(at(-660 - 75, -300 + 75), 255, 0, 0, 8);
  EXPECT_RGB_NEAR(at(-660 + 75, -300 + 75), 0, 255, 0, 8);
  EXPECT_RGB_NEAR(at(-660 - 75, -300 - 75), 0, 0, 255, 8);
  EXPECT_RGB_NEAR(at(-660 + 75, -300 - 75), 255, 255, 255, 8);

  // The bar fills from the left: its left half only.
  EXPECT_RGB_NEAR(at(660 - 75, -300), 255, 0, 255, 8);
  EXPECT_RGB_NEAR(at(660 + 75, -300), 0, 0, 255, 8);

  // The strip spans -450..450 by -510..-330: the label sits in its right end, on its bottom.
  const auto strip = [&](float x0, float y0, float x1, float y1) {
    return Rect{cx + x0 * s, cy + y0 * s, (x1 - x0) * s, (y1 - y0) * s};
  };
  EXPECT_GT(CountNear(pixels, width, height, strip(250, -510, 450, -420), {255, 255, 0}, 40), 30);
  EXPECT_EQ(CountNear(pixels, width, height, strip(-450, -510, 150, -330), {255, 255, 0}, 40), 0);
  EXPECT_EQ(CountNear(pixels, width, height, strip(150, -390, 450, -330), {255, 255, 0}, 40), 0);
}

// Remembers what the game saw of the input in its frames.
struct InputProbe : Component {
  bool sawEscape = false;
  int touches = 0;
  Vec2 mouse{-1};
  void Update() override {
    sawEscape = sawEscape || Input::GetKeyDown(Key::Escape);
    touches = std::max(touches, Input::TouchCount());
    mouse = Input::MousePosition();
  }
};

TEST_F(GlWindow, RunFrameFeedsQueuedEventsToTheGameAndQuitsOnClose) {
  // Its own window, so the quit it asks for stays with it.
  SdlApp own;
  WindowOptions o;
  o.width = 320;
  o.height = 180;
  ASSERT_TRUE(own.Open(o)) << own.Error();
  EngineOptions eo;
  eo.platform = &own.Platform();
  test::World ownWorld(eo);
  own.Attach(ownWorld.Engine());
  InputProbe& probe = ownWorld.Engine().CreateObject("probe").AddComponent<InputProbe>();
  own.RunFrame(ownWorld.Engine());
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  ASSERT_EQ(SDL_PushEvent(&key), 1) << SDL_GetError();
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 3;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.5f;
  ASSERT_EQ(SDL_PushEvent(&finger), 1) << SDL_GetError();
  EXPECT_GE(own.RunFrame(ownWorld.Engine()), 0.0f);
  EXPECT_TRUE(probe.sawEscape);
  EXPECT_EQ(probe.touches, 1);
  EXPECT_FALSE(own.QuitRequested());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
  // Run returns once the close has been seen, after finishing that frame.
  EXPECT_EQ(own.Run(ownWorld.Engine()), 0);
  EXPECT_TRUE(own.QuitRequested());
  own.Detach(ownWorld.Engine());
}

TEST_F(GlWindow, TextIsMeasuredWithTheRealFont) {
  // The renderer installs its measure function: proportional widths, not a per-character guess.
  const float narrow = TextMetrics::MeasureWidth("iiii", 40, false);
  const float wide = TextMetrics::MeasureWidth("WWWW", 40, false);
  EXPECT_GT(wide, narrow * 2);
  EXPECT_GT(TextMetrics::MeasureWidth("WWWW", 40, true), 0);
  EXPECT_NEAR(TextMetrics::MeasureWidth("WWWW", 80, false), 2 * wide, 0.5f);
}

}  // namespace
}  // namespace engine
