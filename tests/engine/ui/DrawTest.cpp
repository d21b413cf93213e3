/*
 * Checks how a canvas turns into things to draw, stage by stage: the UI system's ordered list of
 * drawables, the quads and text runs in the render frame, the arithmetic of fills and slices on an
 * image alone, and the loading of PNG sprites. Expected rectangles are in screen pixels with the
 * origin at the bottom left. The frame tests ask for the render system first, then step, then read
 * the frame; a later step fills it anew. The sprite tests write their own good and broken files
 * into a temporary asset folder before the world is created.
 */
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <variant>

#include "engine/render/RenderSystem.hpp"
#include "engine/scene/AssetDatabase.hpp"
#include "engine/scene/LoadError.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"
#include "tests/support/World.hpp"

using engine::Rect;
using engine::UiDrawable;

namespace {

// Rectangles pass through canvas scaling in floats, so a thousandth of a pixel is allowed on each
// side.
void ExpectNear(const Rect& a, const Rect& b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.width, b.width, 1e-3f);
  EXPECT_NEAR(a.height, b.height, 1e-3f);
}

// An object with both an Image and a Text yields two drawables with the same owner, so the suffix
// tells them apart and lets a plain list of strings show the draw order.
std::vector<std::string> Names(const std::vector<UiDrawable>& all) {
  std::vector<std::string> names;
  for (const UiDrawable& d : all) names.push_back(d.graphic->Owner().Name() + (d.text ? ":text" : ""));
  return names;
}

// Top comes first in the scene but is drawn last because of its higher sorting order. Nested has
// an order of 99 and still keeps its place in Hud's hierarchy: the order counts only between root
// canvases, and Nested is not one of them. Hidden and Off are left out, one inactive and the other
// disabled.
TEST(Drawables, WalkRootCanvasesBySortingOrderThenHierarchy) {
  test::World world;
  world.LoadSceneText(R"({"objects": [
    {"name": "Top", "components": [{"type": "Canvas", "sortingOrder": 2}], "children": [
      {"name": "Dialog", "components": [{"type": "Image"}]}]},
    {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "components": [{"type": "Image"}, {"type": "Text", "text": "Kills"}], "children": [
        {"name": "Icon", "components": [{"type": "Image"}]},
        {"name": "Hidden", "active": false, "components": [{"type": "Image"}]},
        {"name": "Off", "components": [{"type": "Image"}]}]},
      {"name": "Bar", "components": [{"type": "Image"}]},
      {"name": "Nested", "components": [{"type": "Canvas", "sortingOrder": 99}], "children": [
        {"name": "Inner", "components": [{"type": "Image"}]}]}]}]})");
  world.Get<engine::Image>("Off").SetEnabled(false);
  EXPECT_EQ(Names(engine::UiSystem::Get().Drawables()),
            (std::vector<std::string>{"Panel", "Panel:text", "Icon", "Bar", "Inner", "Dialog"}));
  std::vector<engine::Canvas*> roots = engine::UiSystem::Get().RootCanvases();
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(&roots[0]->Owner(), &world.Get("Hud"));
}

// At 1280 x 720 the canvas scale is 1280 / 1920 = 2/3, so the 300 x 150 button becomes 200 x 100
// pixels around the centre (640, 360), with its corner at (540, 310).
TEST(Drawables, CarryScreenRectPixelScaleAndTintedColour) {
  test::World world;
  world.Platform().screenSize = {1280, 720};
  world.LoadSceneText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Play", "components": [{"type": "RectTransform", "sizeDelta": [300, 150]},
        {"type": "Image", "color": [1, 0.5, 0.2, 1], "cornerRadius": 24, "imageType": "Filled", "fillAmount": 0.5},
        {"type": "Button", "interactable": false, "colors": {"disabledColor": [0.5, 0.5, 0.5, 0.5]}}],
       "children": [{"name": "Label", "scale": [2, 2, 1],
         "components": [{"type": "Text", "text": "Play", "fontSize": 48, "alignment": "MiddleCenter"}]}]}]}]})");
  const std::vector<UiDrawable> all = engine::UiSystem::Get().Drawables();
  ASSERT_EQ(all.size(), 2u);
  const UiDrawable& image = all[0];
  ASSERT_NE(image.image, nullptr);
  EXPECT_EQ(image.text, nullptr);
  ExpectNear(image.rect, {540, 310, 200, 100});
  EXPECT_NEAR(image.pixelScale, 2 / 3.0f, 1e-6f);
  // The image keeps its radius in reference units; multiplied by the scale, 24 becomes 16 pixels.
  EXPECT_NEAR(image.image->cornerRadius * image.pixelScale, 16, 1e-4f);
  // The image's colour times the tint, channel by channel: (1, 0.5, 0.2, 1) by 0.5 gives (0.5,
  // 0.25, 0.1, 0.5), alpha included.
  EXPECT_EQ(image.color, (engine::Color{0.5f, 0.25f, 0.1f, 0.5f}))
      << "the disabled tint, applied at once on enable";
  // The drawable carries the whole rectangle, and the fill is applied to it afterwards: half of
  // 200 pixels, with the texture range halved to match so that the picture is cut and not
  // squeezed.
  const engine::Image::LinearPart part = image.image->LinearFill(image.rect);
  ExpectNear(part.rect, {540, 310, 100, 100});
  EXPECT_EQ(part.uv, (Rect{0, 0, 0.5f, 1}));
  const UiDrawable& label = all[1];
  ASSERT_NE(label.text, nullptr);
  EXPECT_EQ(label.text->alignment, engine::TextAlignment::MiddleCenter);
  EXPECT_NEAR(label.text->fontSize * label.pixelScale, 64, 1e-3f) << "48 units x 2/3 canvas x 2 own scale";
  EXPECT_EQ(label.color, (engine::Color{0.196f, 0.196f, 0.196f, 1}));
}

using Quad = engine::RenderFrame::UiQuad;
using FrameText = engine::RenderFrame::UiText;

// The frame the last step filled. The render system is made on first use, as a window's renderer
// makes it before the first frame: the tests ask for it before stepping.
const engine::RenderFrame& Frame(test::World& world) {
  return world.Engine().System<engine::RenderSystem>().Frame();
}

// Texts in the frame own no strings: each holds a start and a count into one list of lines shared
// by the whole frame, so a text can only be read together with its frame.
std::vector<std::string> LinesOf(const engine::RenderFrame& frame, const FrameText& t) {
  return {frame.uiLines.begin() + t.firstLine, frame.uiLines.begin() + t.firstLine + t.lineCount};
}

// On a 1920 x 1080 screen at the canvas's reference size, so a reference unit is one pixel.
TEST(UiInFrame, TheFrameHoldsWhatTheCanvasShowsAndNothingHidden) {
  test::World world;
  // Six kinds of content with only three items expected: Hidden is inactive, both components of
  // Off are disabled, and Clear has an alpha of 0, so none of them reaches the frame.
  world.LoadSceneText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [300, 100]},
        {"type": "Image", "color": [1, 0.5, 0.2, 1], "cornerRadius": 10, "imageType": "Filled", "fillAmount": 0.5}],
       "children": [{"name": "Label", "components": [{"type": "Text", "text": "Play the next mission\nnow",
         "fontSize": 40, "alignment": "LowerRight", "color": [1, 1, 1, 0.5]}]}]},
      {"name": "Hidden", "active": false, "components": [{"type": "Image"}, {"type": "Text", "text": "gone"}]},
      {"name": "Off", "components": [{"type": "Image", "enabled": false}, {"type": "Text", "text": "off", "enabled": false}]},
      {"name": "Clear", "components": [{"type": "Image", "color": [1, 1, 1, 0]}]},
      {"name": "Window", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "RectMask"}],
       "children": [{"name": "Pic", "components": [{"type": "RectTransform", "sizeDelta": [400, 100]},
         {"type": "Image"}]}]}]}]})");
  // Two pixels by one at four bytes each make the 8 bytes. The test keeps its own shared pointer,
  // so the address compared below stays valid.
  const auto dot = std::make_shared<engine::Sprite>("dot", 2, 1, std::vector<std::uint8_t>(8, 255));
  world.Get<engine::Image>("Pic").sprite = dot;
  world.Engine().System<engine::RenderSystem>();
  world.Step();
  const engine::RenderFrame& frame = Frame(world);
  ASSERT_EQ(frame.ui.size(), 3u) << "the panel, its label and the masked picture";

  const Quad* panel = std::get_if<Quad>(&frame.ui[0]);
  ASSERT_NE(panel, nullptr);
  // The panel is 300 x 100 around (960, 540), so it starts at (810, 490), and the half fill leaves
  // 150 pixels of its width.
  ExpectNear(panel->rect, {810, 490, 150, 100});
  EXPECT_EQ(panel->uv0, (engine::Vec2{0, 0}));
  EXPECT_EQ(panel->uv1, (engine::Vec2{0.5f, 1}));
  // The shape stays the full 300 pixels while the rect is cut to the fill, so the corner radius
  // belongs to the whole panel and the cut edge stays straight.
  ExpectNear(panel->shape, {810, 490, 300, 100});
  EXPECT_FLOAT_EQ(panel->radius, 10);
  EXPECT_EQ(panel->color, (engine::Color{1, 0.5f, 0.2f, 1}));
  EXPECT_EQ(panel->picture, nullptr);
  EXPECT_FALSE(panel->clip);

  const FrameText* label = std::get_if<FrameText>(&frame.ui[1]);
  ASSERT_NE(label, nullptr);
  // Without a renderer's font each character is half the font size wide: 15 to a 300-pixel line.
  EXPECT_EQ(LinesOf(frame, *label), (std::vector<std::string>{"Play the next", "mission", "now"}));
  // The label gives no size of its own and takes the panel's whole rectangle, not the half that is
  // filled.
  ExpectNear(label->rect, {810, 490, 300, 100});
  EXPECT_EQ(label->alignment, engine::TextAlignment::LowerRight);
  EXPECT_FLOAT_EQ(label->emPixels, 40);
  EXPECT_EQ(label->color, (engine::Color{1, 1, 1, 0.5f}));
  EXPECT_FALSE(label->clip);

  const Quad* pic = std::get_if<Quad>(&frame.ui[2]);
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->picture, dot.get());
  // The picture is not cut here: it keeps its 400 pixels from x = 760, and the mask's rectangle
  // travels with it as the clip. The 200-pixel window starts at 860, so 100 pixels are hidden on
  // either side.
  ExpectNear(pic->rect, {760, 490, 400, 100});
  ASSERT_TRUE(pic->clip);
  ExpectNear(*pic->clip, {860, 440, 200, 200});

  // Switched off while running: gone from the next frame, with its children.
  world.Get("Panel").SetActive(false);
  world.Get<engine::Image>("Pic").SetEnabled(false);
  // Now that it is no longer fully transparent, Clear becomes the only item. It has no size of its
  // own, so it covers the whole canvas, which gives the 1920 x 1080 rectangle below.
  world.Get<engine::Image>("Clear").color.a = 1;
  world.Step();
  ASSERT_EQ(Frame(world).ui.size(), 1u);
  ASSERT_NE(std::get_if<Quad>(&Frame(world).ui[0]), nullptr);
  ExpectNear(std::get<Quad>(Frame(world).ui[0]).rect, {0, 0, 1920, 1080});
  // The panel's label was the only text shown, so leftover lines here would mean the frame was not
  // emptied before it was filled again.
  EXPECT_TRUE(Frame(world).uiLines.empty());
}

// Each kind of image becomes the quads it is drawn as: fills and slices are worked out before the
// renderer sees them.
TEST(UiInFrame, EachKindOfImageBecomesItsQuads) {
  const struct {
    const char* name;
    const char* image;
    // A fill of 0 gives no quad at all, neither linear nor radial, and a sliced panel gives three
    // columns by three rows.
    size_t quads;
    bool radial;
    Rect first;  // the first quad's rect
  } rows[] = {
      {"simple", R"({"type": "Image"})", 1, false, {810, 490, 300, 100}},
      {"filled upwards",
       R"({"type": "Image", "imageType": "Filled", "fillMethod": "Vertical", "fillAmount": 0.25})",
       1,
       false,
       {810, 490, 300, 25}},
      {"empty bar", R"({"type": "Image", "imageType": "Filled", "fillAmount": 0})", 0, false, {}},
      {"radial timer",
       R"({"type": "Image", "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 0.5})",
       1,
       true,
       {810, 490, 300, 100}},
      {"radial at zero",
       R"({"type": "Image", "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 0})",
       0,
       false,
       {}},
      {"sliced panel",
       R"({"type": "Image", "imageType": "Sliced", "sliceBorder": 16})",
       9,
       false,
       {810, 490, 16, 16}},
  };
  // A new world for each row, so no quads or objects are carried over from the row before.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    test::World world;
    world.LoadSceneText(std::string(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"name": "Pic", "components": [{"type": "RectTransform", "sizeDelta": [300, 100]}, )") +
                        row.image + "]}]}]}");
    engine::Image& image = world.Get<engine::Image>("Pic");
    // Blank pixels are enough, since only the size and the address of the sprite matter here. With
    // a 64-pixel sprite and a border of 16 at scale 1, the first slice is 16 x 16 at the bottom
    // left.
    image.sprite = std::make_shared<engine::Sprite>("panel", 64, 64, std::vector<std::uint8_t>(64 * 64 * 4));
    world.Engine().System<engine::RenderSystem>();
    world.Step();
    const engine::RenderFrame& frame = Frame(world);
    ASSERT_EQ(frame.ui.size(), row.quads);
    for (const engine::RenderFrame::UiItem& item : frame.ui) {
      const Quad* q = std::get_if<Quad>(&item);
      ASSERT_NE(q, nullptr);
      EXPECT_EQ(q->picture, image.sprite.get());
      EXPECT_EQ(q->radial, row.radial);
      // Whatever part of the picture a quad covers, its shape is the image's full rectangle, for
      // the nine slices as well.
      ExpectNear(q->shape, {810, 490, 300, 100});
    }
    // The remaining checks read the first quad, which an empty fill does not have.
    if (row.quads == 0) continue;
    const Quad& first = std::get<Quad>(frame.ui[0]);
    ExpectNear(first.rect, row.first);
    if (row.radial) {
      EXPECT_FLOAT_EQ(first.startDegrees, image.RadialStartDegrees());
      // Half of 360 degrees, negative because the fill runs clockwise by default. A radial quad
      // keeps its full rectangle and leaves the cutting to these two angles.
      EXPECT_FLOAT_EQ(first.sweepDegrees, -180);
    }
  }
}

// A sliced picture keeps its corners square in pixels whatever the rect's shape: a pill stays a
// pill at any width, and a rect narrower than two corners shrinks them alike on both axes.
TEST(ImageSlices, CornersKeepTheirShapeAroundAStretchedMiddle) {
  engine::Image image;
  image.type = engine::ImageType::Sliced;
  image.sprite = std::make_shared<engine::Sprite>("pill", 128, 64, std::vector<std::uint8_t>(128 * 64 * 4));
  // On a 128 x 64 sprite this is a quarter of the width and half of the height, hence the 0.25 and
  // 0.5 in the texture ranges. Upper and lower borders meet, so the sprite has no middle rows of
  // its own.
  image.sliceBorder = 32;
  const struct {
    const char* name;
    Rect rect;
    float pixelScale;
    // The border times the pixel scale, 32 * 2.5 = 80, but never more than half of the shorter
    // side: a height of 50 brings it down to 25.
    float corner;  // drawn size of each corner, pixels
    // Parts without any area are dropped. At a height of 64 the two 32-pixel corners use it up,
    // leaving 3 columns by 2 rows; at 40 x 40 the middle column goes too, and only the four
    // corners remain.
    size_t parts;
  } rows[] = {
      {"wide and tall", {10, 20, 400, 200}, 1, 32, 9},
      {"scaled canvas", {0, 0, 400, 200}, 2.5f, 80, 9},
      {"as tall as two corners", {0, 0, 360, 64}, 1, 32, 6},
      {"shorter than two corners", {0, 0, 360, 50}, 1, 25, 6},
      {"narrower than two corners", {0, 0, 40, 40}, 1, 20, 4},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const engine::Image::SlicedPartList parts = image.SlicedParts(row.rect, row.pixelScale);
    // Fatal on purpose: front() and back() below need a list that is not empty.
    ASSERT_EQ(parts.size(), row.parts);
    // Bottom-left corner first: the sprite's corner, drawn square; the top-right one last.
    ExpectNear(parts.front().rect, {row.rect.x, row.rect.y, row.corner, row.corner});
    ExpectNear(parts.front().uv, {0, 0, 0.25f, 0.5f});
    ExpectNear(parts.back().rect,
               {row.rect.XMax() - row.corner, row.rect.YMax() - row.corner, row.corner, row.corner});
    ExpectNear(parts.back().uv, {0.75f, 0.5f, 0.25f, 0.5f});
    float area = 0;
    for (const engine::Image::LinearPart& p : parts) area += p.rect.width * p.rect.height;
    // Too small a sum would mean a gap and too large a sum an overlap. The tolerance is half a
    // square pixel, as the areas are added up in floats.
    EXPECT_NEAR(area, row.rect.width * row.rect.height, 0.5f) << "the parts cover the rect once";
  }
  image.sliceBorder = 0;
  ASSERT_EQ(image.SlicedParts({0, 0, 10, 10}, 1).size(), 1u) << "no border: the whole picture";
}

// A quarter of a 400 x 80 rectangle is 100 pixels across or 20 up. Origin 1 fills from the far
// side, so the part starts at 100 + 300 = 400 or at 200 + 60 = 260, and its texture range moves by
// the same 0.75.
TEST(ImageFill, LinearAndRadialOrigins) {
  engine::Image image;
  image.type = engine::ImageType::Filled;
  image.fillAmount = 0.25f;
  const Rect r{100, 200, 400, 80};
  const struct {
    engine::FillMethod method;
    int origin;
    Rect rect, uv;
  } rows[] = {
      {engine::FillMethod::Horizontal, 0, {100, 200, 100, 80}, {0, 0, 0.25f, 1}},
      {engine::FillMethod::Horizontal, 1, {400, 200, 100, 80}, {0.75f, 0, 0.25f, 1}},
      {engine::FillMethod::Vertical, 0, {100, 200, 400, 20}, {0, 0, 1, 0.25f}},
      {engine::FillMethod::Vertical, 1, {100, 260, 400, 20}, {0, 0.75f, 1, 0.25f}},
  };
  for (const auto& row : rows) {
    image.fillMethod = row.method;
    image.fillOrigin = row.origin;
    EXPECT_EQ(image.LinearFill(r).rect, row.rect) << static_cast<int>(row.method) << "/" << row.origin;
    EXPECT_EQ(image.LinearFill(r).uv, row.uv) << static_cast<int>(row.method) << "/" << row.origin;
  }
  // The fill amount is still 0.25 here, so this shows that it counts only for the Filled type.
  image.type = engine::ImageType::Simple;
  EXPECT_EQ(image.LinearFill(r).rect, r) << "a simple image shows whole";
  image.type = engine::ImageType::Filled;
  image.fillMethod = engine::FillMethod::Radial360;
  image.fillOrigin = 2;
  EXPECT_FLOAT_EQ(image.RadialStartDegrees(), 90);
  // A quarter of 360 degrees; clockwise sweeps are negative.
  EXPECT_FLOAT_EQ(image.RadialSweepDegrees(), -90);
  image.fillClockwise = false;
  // Clamped to 1, so the sweep is one full turn, and positive now that the direction is reversed.
  image.SetFillAmount(3);
  EXPECT_FLOAT_EQ(image.fillAmount, 1);
  EXPECT_FLOAT_EQ(image.RadialSweepDegrees(), 360);
}

// Gives each test a temporary asset folder with one good picture and several broken ones, and a
// world that reads its assets from there.
class Sprites : public ::testing::Test {
 protected:
  // The order matters: the cut and the damaged file are made from the bytes of the good one, so
  // that has to be written first, and the world comes last, when the folder is complete.
  void SetUp() override {
    root = std::filesystem::path(test::TempPath("assets"));
    std::filesystem::create_directories(root / "ui");
    // 2 x 1 pixels: opaque red, half-transparent blue.
    const unsigned char pixels[] = {255, 0, 0, 255, 0, 0, 255, 128};
    // The writer returns 0 on failure, so a picture that could not be written stops the test here.
    // The final 8 is the length of a row in bytes: two pixels of four bytes.
    ASSERT_NE(stbi_write_png((root / "ui/dot.png").c_str(), 2, 1, 4, pixels, 8), 0);
    std::ofstream(root / "ui/text.png") << "just text";
    std::ifstream good(root / "ui/dot.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(good)), std::istreambuf_iterator<char>());
    // Half of the file keeps the signature, so it is still recognised as a PNG and fails only
    // later, where a chunk runs past the end.
    std::ofstream(root / "ui/cut.png", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    // The last byte of the image data (its zlib checksum, which the decoder does not check)
    // changed: only the chunk's CRC tells.
    const size_t idatLength =
        static_cast<unsigned char>(bytes[33]) << 24 | static_cast<unsigned char>(bytes[34]) << 16 |
        static_cast<unsigned char>(bytes[35]) << 8 | static_cast<unsigned char>(bytes[36]);
    // The offsets follow from the PNG layout: 8 bytes of signature and 25 of header chunk put the
    // next chunk's length at 33, its type at 37 and its data at 41. This confirms that image data
    // really comes next, before a byte of it is changed.
    ASSERT_EQ(bytes.substr(37, 4), "IDAT");
    std::string damaged = bytes;
    // The data ends at 41 + length - 1. The XOR is with a value other than zero, so the byte is
    // certain to change, while the file's size and chunk lengths stay right.
    damaged[41 + idatLength - 1] ^= 0x5A;
    std::ofstream(root / "ui/damaged.png", std::ios::binary) << damaged;
    // A whole, well-formed file wider than any texture: refused before anything is decoded.
    const std::vector<unsigned char> row(16385 * 4, 255);
    // One pixel over the limit of 16384, in a single row to keep the file small.
    ASSERT_NE(stbi_write_png((root / "ui/wide.png").c_str(), 16385, 1, 4, row.data(), 16385 * 4), 0);
    engine::EngineOptions o;
    o.assetRoot = root.string();
    world = std::make_unique<test::World>(o);
  }
  // The argument is pasted in as raw JSON, so a path needs its own quotation marks, while null is
  // passed bare and gives an image without a sprite.
  std::string Scene(const std::string& sprite) {
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Pic", "components": [{"type": "Image", "sprite": )" +
           sprite + "}]}]}]}";
  }
  std::filesystem::path root;
  std::unique_ptr<test::World> world;
};

TEST_F(Sprites, PngLoadsAsRgbaTopRowFirstAndIsShared) {
  world->LoadSceneText(Scene("\"ui/dot.png\""));
  const auto& sprite = world->Get<engine::Image>("Pic").sprite;
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->Width(), 2);
  EXPECT_EQ(sprite->Height(), 1);
  // Four bytes a pixel in file order. The blue stays at 255 beside an alpha of 128, so colours are
  // not multiplied by alpha on loading.
  EXPECT_EQ(sprite->Pixels(), (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));
  // Compares pointers, not pixels: asking for the same path again has to give the very object that
  // the scene uses.
  EXPECT_EQ(engine::Assets().Load<engine::Sprite>("ui/dot.png"), sprite);
  world->LoadSceneText(Scene("null"));
  EXPECT_EQ(engine::Assets().Load<engine::Sprite>("ui/dot.png"), sprite);
}

// The message has to lead to the mistake by itself: the scene's name, the JSON path down to the
// sprite field, the picture's path and the reason. The last row names a file that SetUp never
// writes.
TEST_F(Sprites, BadPicturesAreRefusedNamingFileAndField) {
  const struct {
    const char* path;
    const char* says;
  } rows[] = {{"ui/text.png", "not a PNG file"},
              {"ui/cut.png", "cannot decode PNG: the file ends inside a chunk"},
              {"ui/damaged.png", "is damaged (CRC mismatch)"},
              {"ui/wide.png", "16385 x 1 pixels is outside 1 to 16384 a side"},
              {"ui/none.png", "cannot open"}};
  for (const auto& row : rows) {
    try {
      world->LoadSceneText(Scene(std::string("\"") + row.path + "\""), "menu.json");
      // Not fatal, so a picture that was wrongly accepted is reported and the remaining rows still
      // run.
      ADD_FAILURE() << row.path << " accepted";
    } catch (const engine::LoadError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("menu.json: /objects/0/children/0/components/0/sprite"), std::string::npos) << what;
      EXPECT_NE(what.find(row.path), std::string::npos) << what;
      EXPECT_NE(what.find(row.says), std::string::npos) << what;
    }
  }
  // Two by two pixels need 16 bytes, so 15 are refused. A sprite built in code is thus checked as
  // well, with an exception of a different type because no file is involved.
  EXPECT_THROW(engine::Sprite("made", 2, 2, std::vector<std::uint8_t>(15)), std::invalid_argument);
}

}  // namespace
