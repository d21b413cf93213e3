/*
 * Checks where UI elements land on the screen, in pixels counted from the bottom left with y
 * growing upwards. Table rows describe a canvas, an optional parent and a child; Make turns them
 * into live objects, and the resulting rectangle is compared with worked numbers. The canvas lays
 * out in units of a 1920 x 1080 reference and scales them to the screen, or to its safe area when
 * the platform reports insets. The last tests load scenes from JSON to check that rectangles
 * follow the transform, what the defaults are, and that malformed components are refused.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/scene/LoadError.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "tests/engine/ui/UiWorld.hpp"
#include "tests/support/World.hpp"

using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using engine::Vec2;

namespace {

// Placement of one object. The defaults give an unscaled 100 x 100 square in the middle of its
// parent, so a row spells out just what differs.
struct Layout {
  // Rows and helpers fill these by position and all six share one type, so reordering them would
  // still compile but put values in the wrong property.
  Vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, sizeDelta{100, 100}, position{0}, scale{1};
  // When false, Make adds no RectTransform: anchors, pivot and sizeDelta are ignored, while
  // position and scale still apply.
  bool hasRect = true;
};

struct Row {
  // Becomes the last part of the generated test name, so it must be unique within the table and
  // hold only characters gtest accepts there.
  const char* name;
  Vec2 screen;
  std::optional<Layout> parent;  // absent: the child sits directly under the canvas
  Layout child;
  Rect expected;
};

// The anchors coincide, so the parent adds nothing to the size: sizeDelta is the size itself, and
// position is the offset from the anchor to the pivot.
Layout Point(Vec2 anchor, Vec2 pivot, Vec2 size, Vec2 position = Vec2(0)) {
  return {anchor, anchor, pivot, size, position};
}
// Anchors on opposite corners make the size the parent's plus sizeDelta: {-40, -40} in 1920 x 1080
// gives 1880 x 1040, with 20 units free on each side because the pivot is in the middle.
Layout Stretch(Vec2 sizeDelta) { return {Vec2(0), Vec2(1), Vec2(0.5f), sizeDelta}; }

class RectLayout : public ::testing::TestWithParam<Row> {};

GameObject& Make(engine::Engine& e, const char* name, GameObject& parent, const Layout& s) {
  GameObject& o = e.CreateObject(name, &parent.GetTransform());
  if (s.hasRect) {
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = s.anchorMin;
    rt.anchorMax = s.anchorMax;
    rt.pivot = s.pivot;
    rt.sizeDelta = s.sizeDelta;
  }
  // The offset lives in the ordinary transform rather than in the RectTransform, so it also moves
  // an object that has no rectangle component.
  o.GetTransform().SetLocalPosition({s.position.x, s.position.y, 0});
  o.GetTransform().SetLocalScale({s.scale.x, s.scale.y, 1});
  return o;
}

TEST_P(RectLayout, ScreenRectFollowsAnchorsPivotSizePositionAndScale) {
  const Row& row = GetParam();
  test::World world;
  world.Platform().screenSize = row.screen;
  engine::Engine& e = world.Engine();
  GameObject& canvas = e.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  // The canvas object's own transform never moves its rect.
  canvas.GetTransform().SetLocalPosition({333, -77, 5});
  // Both branches yield references, so this names the real object in the scene and the child is
  // attached to it, not to a copy.
  GameObject& parent = row.parent ? Make(e, "Parent", canvas, *row.parent) : canvas;
  GameObject& child = Make(e, "Child", parent, row.child);
  const Rect r = RectTransform::ScreenRectOf(child);
  // The tolerance absorbs float rounding and the four-decimal expected values of the rows with
  // fractional scales.
  EXPECT_NEAR(r.x, row.expected.x, 0.01f);
  EXPECT_NEAR(r.y, row.expected.y, 0.01f);
  EXPECT_NEAR(r.width, row.expected.width, 0.01f);
  EXPECT_NEAR(r.height, row.expected.height, 0.01f);
  // Rows with hasRect false have no component to ask. For the others, the member and the static
  // lookup must agree exactly.
  if (RectTransform* rt = child.GetComponent<RectTransform>()) {
    EXPECT_EQ(rt->ScreenRect(), r);
  }
}

// kHd is the reference size, so one unit is one pixel. kSmall shrinks both axes by 2/3. kWide is
// 1.25 times as wide but equally high, which tells a mean of the two ratios from either ratio
// alone.
const Vec2 kHd{1920, 1080}, kSmall{1280, 720}, kWide{2400, 1080};
constexpr float kWideScale = 1.1180340f;  // sqrt(2400/1920 x 1080/1080)

// TopRightInset: the pivot lies at 1920 - 20, 1080 - 20, and the size reaches back from it to
// 1700, 960. Mirrored: the pivot stays at x 100 and the rectangle flips to span 50 to 100, with
// its width still positive. NestedInScaledParent: the parent covers 200 x 100 from 100, 100, so
// its corner is 300, 200 and the halved child starts at 275, 175. UnderObjectWithoutRect: the
// plain object passes on the whole canvas shifted by 10, 20, so the centre is 970, 560 and the
// child starts at 920, 510.
INSTANTIATE_TEST_SUITE_P(
    Table, RectLayout,
    ::testing::Values(
        Row{"Centred", kHd, {}, Point(Vec2(0.5f), Vec2(0.5f), {300, 120}), {810, 480, 300, 120}},
        Row{"Offset", kHd, {}, Point(Vec2(0.5f), Vec2(0.5f), {300, 120}, {100, -50}), {910, 430, 300, 120}},
        Row{"BottomLeft", kHd, {}, Point(Vec2(0), Vec2(0), {300, 120}, {20, 30}), {20, 30, 300, 120}},
        Row{"TopRightInset", kHd, {}, Point(Vec2(1), Vec2(1), {200, 100}, {-20, -20}), {1700, 960, 200, 100}},
        Row{"Stretch", kHd, {}, Stretch({-40, -40}), {20, 20, 1880, 1040}},
        Row{"TopBar", kHd, {}, Layout{{0, 1}, {1, 1}, {0.5f, 1}, {0, 100}}, {0, 980, 1920, 100}},
        Row{"ScaledAboutCentre",
            kHd,
            {},
            Layout{Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), {100, 100}, Vec2(0), Vec2(2)},
            {860, 440, 200, 200}},
        Row{"ScaledAboutCorner",
            kHd,
            {},
            Layout{Vec2(0), Vec2(0), Vec2(0), {50, 50}, {10, 10}, Vec2(2)},
            {10, 10, 100, 100}},
        Row{"Mirrored",
            kHd,
            {},
            Layout{Vec2(0), Vec2(0), Vec2(0), {50, 40}, {100, 100}, {-1, 1}},
            {50, 100, 50, 40}},
        Row{"NestedCorner",
            kHd,
            Point(Vec2(0), Vec2(0), {400, 200}, {100, 100}),
            Point(Vec2(1), Vec2(1), {50, 50}),
            {450, 250, 50, 50}},
        Row{"NestedInScaledParent",
            kHd,
            Layout{Vec2(0), Vec2(0), Vec2(0), {400, 200}, {100, 100}, Vec2(0.5f)},
            Point(Vec2(1), Vec2(1), {50, 50}),
            {275, 175, 25, 25}},
        Row{"NestedStretch", kHd, Stretch({-100, -100}), Stretch({-20, -20}), {60, 60, 1800, 960}},
        Row{"UnderObjectWithoutRect",
            kHd,
            Layout{.position = {10, 20}, .hasRect = false},
            Point(Vec2(0.5f), Vec2(0.5f), {100, 100}),
            {920, 510, 100, 100}},
        Row{"WithoutRectStretches",
            kHd,
            {},
            Layout{.position = {5, 0}, .hasRect = false},
            {5, 0, 1920, 1080}},
        Row{"SmallCentred", kSmall, {}, Point(Vec2(0.5f), Vec2(0.5f), {300, 120}), {540, 320, 200, 80}},
        Row{"SmallStretch", kSmall, {}, Stretch({-40, -40}), {13.3333f, 13.3333f, 1253.3333f, 693.3333f}},
        Row{"SmallTopRight",
            kSmall,
            {},
            Point(Vec2(1), Vec2(1), {200, 100}, {-20, -20}),
            {1280 - 220 * 2 / 3.0f, 720 - 120 * 2 / 3.0f, 200 * 2 / 3.0f, 100 * 2 / 3.0f}},
        Row{"WideCentred",
            kWide,
            {},
            Point(Vec2(0.5f), Vec2(0.5f), {300, 120}),
            {1032.2949f, 472.9180f, 300 * kWideScale, 120 * kWideScale}},
        Row{"WideBottomRight",
            kWide,
            {},
            Point({1, 0}, {1, 0}, {200, 100}, {-20, 20}),
            {2154.0325f, 22.3607f, 223.6068f, 111.8034f}},
        Row{"WideStretchCoversScreen", kWide, {}, Stretch(Vec2(0)), {0, 0, 2400, 1080}}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

TEST(CanvasScale, LogAverageOfWidthAndHeightRatios) {
  const Vec2 ref{1920, 1080};
  EXPECT_FLOAT_EQ(engine::Canvas::ScaleFactorFor({1920, 1080}, ref, 0.5f), 1);
  EXPECT_NEAR(engine::Canvas::ScaleFactorFor({1280, 720}, ref, 0.5f), 2 / 3.0f, 1e-5f);
  EXPECT_NEAR(engine::Canvas::ScaleFactorFor({2400, 1080}, ref, 0.5f), kWideScale, 1e-5f);
  // 3840 x 1080: twice as wide, as high: the geometric mean of 2 and 1.
  EXPECT_NEAR(engine::Canvas::ScaleFactorFor({3840, 1080}, ref, 0.5f), 1.4142136f, 1e-5f);
  EXPECT_NEAR(engine::Canvas::ScaleFactorFor({3840, 1080}, ref, 0), 2, 1e-5f);
  EXPECT_NEAR(engine::Canvas::ScaleFactorFor({3840, 1080}, ref, 1), 1, 1e-5f);
  // A screen without area has ratios of zero, whose logarithm is not finite; the factor falls back
  // to 1.
  EXPECT_FLOAT_EQ(engine::Canvas::ScaleFactorFor({0, 0}, ref, 0.5f), 1);
}

struct SafeAreaRow {
  const char* name;
  Vec2 screen;
  // In screen pixels, ordered left, right, bottom, top: {141, 141, 63, 0} on 2532 x 1170 leaves
  // 2250 x 1107 starting at 141, 63.
  engine::ScreenInsets insets;
  Rect safe;  // where a full-stretch panel lies
};

class SafeArea : public ::testing::TestWithParam<SafeAreaRow> {};

TEST_P(SafeArea, ScreenCanvasContentStaysInside) {
  // Declared before the world, which is handed a pointer to it, so that it is destroyed after the
  // world.
  test::NotchedPhone phone;
  phone.screenSize = GetParam().screen;
  phone.insets = GetParam().insets;
  engine::EngineOptions options;
  options.platform = &phone;
  test::World world(options);
  engine::Engine& e = world.Engine();
  GameObject& canvas = e.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  const Rect panel = RectTransform::ScreenRectOf(Make(e, "Panel", canvas, Stretch(Vec2(0))));
  const Rect& safe = GetParam().safe;
  EXPECT_NEAR(panel.x, safe.x, 1e-3f);
  EXPECT_NEAR(panel.y, safe.y, 1e-3f);
  EXPECT_NEAR(panel.width, safe.width, 1e-3f);
  EXPECT_NEAR(panel.height, safe.height, 1e-3f);
  // A button in the top-right corner keeps its shape, scaled to the safe area, and stays inside it.
  const Rect corner =
      RectTransform::ScreenRectOf(Make(e, "Corner", canvas, Point({1, 1}, {1, 1}, {200, 100})));
  // The factor comes from the safe area, not the full screen: 2250 x 1107 gives sqrt(1.171875 x
  // 1.025), about 1.096, so the corner button is about 219 x 110 pixels.
  const float s = engine::Canvas::ScaleFactorFor(safe.Size(), {1920, 1080}, 0.5f);
  EXPECT_NEAR(corner.XMax(), safe.XMax(), 1e-3f);
  EXPECT_NEAR(corner.YMax(), safe.YMax(), 1e-3f);
  EXPECT_NEAR(corner.width, 200 * s, 1e-3f);
  EXPECT_NEAR(corner.height, 100 * s, 1e-3f);
}

// Insets are dropped as a whole if one is negative or if a pair leaves no room: 540 + 540 uses up
// exactly the 1080 of height and already counts as too much.
INSTANTIATE_TEST_SUITE_P(
    Table, SafeArea,
    ::testing::Values(
        SafeAreaRow{"NoInsetsIsTheWholeScreen", {2532, 1170}, {}, {0, 0, 2532, 1170}},
        // A landscape phone: the notch on one side, rounded corners on the other, the home bar below.
        SafeAreaRow{"NotchAndHomeBar", {2532, 1170}, {141, 141, 63, 0}, {141, 63, 2250, 1107}},
        SafeAreaRow{"TurnedTheOtherWay", {2532, 1170}, {0, 141, 0, 30}, {0, 0, 2391, 1140}},
        // Insets that cannot be right leave the UI on the whole screen rather than off it.
        SafeAreaRow{"NegativeInsets", {1920, 1080}, {-50, 0, 0, 0}, {0, 0, 1920, 1080}},
        SafeAreaRow{"InsetsWiderThanTheScreen", {1920, 1080}, {1500, 1500, 0, 0}, {0, 0, 1920, 1080}},
        SafeAreaRow{"InsetsTallerThanTheScreen", {1920, 1080}, {0, 0, 540, 540}, {0, 0, 1920, 1080}}),
    [](const ::testing::TestParamInfo<SafeAreaRow>& info) { return std::string(info.param.name); });

TEST(RectTransformScene, PositionTweenOnTheTransformMovesTheRect) {
  test::World world;
  world.LoadSceneText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "position": [-100, 40, 0], "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0, 1],
         "sizeDelta": [200, 80]}]}]}]})");
  RectTransform& rt = world.Get<RectTransform>("Panel");
  // The pivot is the top-left corner, at 960 - 100, 540 + 40. The rectangle hangs 80 below it, so
  // its bottom is at 500.
  EXPECT_EQ(rt.ScreenRect(), (Rect{860, 500, 200, 80}));
  EXPECT_EQ(rt.AnchoredPosition(), Vec2(-100, 40));
  // No frame is stepped before the next check, so the rectangle must be up to date as soon as the
  // transform changes.
  world.Get("Panel").GetTransform().SetLocalPosition({0, 0, 0});
  EXPECT_EQ(rt.ScreenRect(), (Rect{960, 460, 200, 80}));
  rt.SetAnchoredPosition({10, 20});
  EXPECT_EQ(world.Get("Panel").GetTransform().LocalPosition(), engine::Vec3(10, 20, 0));
}

TEST(RectTransformScene, DefaultsAreAPointAnchoredSquareOfOneHundred) {
  test::World world;
  world.LoadSceneText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Box", "components": [{"type": "RectTransform"}]}]}]})");
  EXPECT_EQ(world.Get<RectTransform>("Box").ScreenRect(), (Rect{910, 490, 100, 100}));
}

struct BadField {
  const char* name;
  const char* component;  // one component's JSON
  const char* mentions;   // part of the message besides file and path
  // Searched for as a substring of the message, so a row may give just the tail of the path.
  const char* path;
};

class UiBadData : public ::testing::TestWithParam<BadField> {};

TEST_P(UiBadData, IsRefusedNamingFileAndPath) {
  test::World world;
  const std::string json = std::string(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "X", "components": [)") +
                           GetParam().component + "]}]}]}";
  try {
    // The second argument is the file name that the error message has to repeat.
    world.LoadSceneText(json, "menu.json");
    // FAIL returns from the test, so the check after the handler runs only once a LoadError was
    // caught.
    FAIL() << "accepted";
  } catch (const engine::LoadError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("menu.json"), std::string::npos) << what;
    EXPECT_NE(what.find(GetParam().path), std::string::npos) << what;
    EXPECT_NE(what.find(GetParam().mentions), std::string::npos) << what;
  }
  // The canvas itself is valid and encloses the bad child, yet a refused scene must leave none of
  // its objects behind.
  EXPECT_EQ(world.Find("Canvas"), nullptr);
}

// For a misspelt enum value the expected text is a valid name, so the message has to list the
// choices. In OptionsNotStrings the first entry is fine, so the path must point at index 1.
INSTANTIATE_TEST_SUITE_P(
    Table, UiBadData,
    ::testing::Values(BadField{"SizeNotAPair", R"({"type": "RectTransform", "sizeDelta": [1, 2, 3]})", "",
                               "/objects/0/children/0/components/0/sizeDelta"},
                      BadField{"UnknownImageType", R"({"type": "Image", "fillMethod": "Diagonal"})",
                               "Radial360", "/components/0/fillMethod"},
                      BadField{"UnknownAlignment", R"({"type": "Text", "alignment": "Middle"})",
                               "MiddleCenter", "/components/0/alignment"},
                      BadField{"UnknownField", R"({"type": "Button", "onClik": []})", "unknown",
                               "/components/0/onClik"},
                      BadField{"ColorsNotARecord", R"({"type": "Button", "colors": 3})", "expected an object",
                               "/components/0/colors"},
                      BadField{"GraphicNotThere", R"({"type": "Button", "targetGraphic": "./Nothing"})",
                               "no object", "/components/0/targetGraphic"},
                      BadField{"OptionsNotStrings", R"({"type": "Dropdown", "options": ["Low", 2]})",
                               "expected a string", "/components/0/options/1"}),
    [](const ::testing::TestParamInfo<BadField>& info) { return std::string(info.param.name); });

}  // namespace
