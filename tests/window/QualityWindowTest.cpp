// The quality levels as the window shows them: the lowest draws the scene at half the window's
// resolution without multisampling, flares or a smooth sky; the highest at full resolution with
// 4x multisampling; the UI is sharp at every level.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/core/Application.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/LensFlare.hpp"
#include "tests/window/GlWindow.hpp"

namespace engine {
namespace {

// Below the horizon a plain dark blue; above it the gradient up to light blue. A red box with
// upright sides and one turned about the view axis stand below the horizon, a flare above it,
// a white UI panel in the lower-left corner. Only ambient light, so faces show their plain colour.
const char* kScene = R"({"objects": [
  {"name": "Settings", "components": [{"type": "SceneLighting", "skyTopColor": [0, 0.3, 1],
    "skyBottomColor": [0, 0, 0.2], "ambientColor": [1, 1, 1], "ambientIntensity": 1, "sunIntensity": 0}]},
  {"name": "Main Camera", "position": [0, 0, -5], "components": [{"type": "Camera", "fieldOfView": 60}]},
  {"name": "Upright", "position": [-1.5, -1.3, 0], "components": [{"type": "MeshRenderer", "shape": "Box",
    "size": [1.2, 1.2, 1.2], "color": [1, 0, 0]}]},
  {"name": "Turned", "position": [1.5, -1.3, 0], "rotation": [0, 0, 25], "components": [
    {"type": "MeshRenderer", "shape": "Box", "size": [1.2, 1.2, 1.2], "color": [1, 0, 0]}]},
  {"name": "Lamp", "position": [2.5, 1.5, 0], "components": [{"type": "LensFlare", "color": [1, 0.5, 0]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "position": [-800, -400, 0], "components": [
      {"type": "RectTransform", "sizeDelta": [200, 150]}, {"type": "Image", "color": [1, 1, 1]}]}]}]})";

constexpr Rgb kRed{255, 0, 0}, kGround{0, 0, 51}, kWhite{255, 255, 255};

bool Near(Rgb a, Rgb b) {
  return std::abs(a.r - b.r) <= 12 && std::abs(a.g - b.g) <= 12 && std::abs(a.b - b.b) <= 12;
}

class QualityWindow : public GlWindow {
 protected:
  void Show(int level) {
    Application::SetQualityLevel(level);
    Frame();
  }
  Vec2 Screen() const { return {static_cast<float>(width), static_cast<float>(height)}; }
  Vec3 Projected(Vec3 world) const { return Camera::Main()->WorldToScreenPoint(world, Screen()); }
  // Pixels of row `y` between x0 and x1 that are neither of the two colours meeting there.
  std::vector<Rgb> Between(int y, int x0, int x1, Rgb a, Rgb b) const {
    std::vector<Rgb> out;
    for (int x = x0; x < x1; ++x)
      if (const Rgb c = At(x, y); !Near(c, a) && !Near(c, b)) out.push_back(c);
    return out;
  }
  // Mean count of in-between pixels per row across the upright box's right side.
  double UprightEdgeWidth() const {
    const int edge = static_cast<int>(Projected({-0.9f, -1.3f, 0.6f}).x);
    const int mid = static_cast<int>(Projected({-1.5f, -1.3f, -0.6f}).y);
    int total = 0;
    for (int y = mid - 10; y < mid + 10; ++y)
      total += static_cast<int>(Between(y, edge - 12, edge + 12, kRed, kGround).size());
    return total / 20.0;
  }
  // Rows and distinct reds of the in-between pixels around the turned box.
  std::pair<int, size_t> TurnedEdge() const {
    const Vec3 centre = Projected({1.5f, -1.3f, -0.6f});
    std::set<int> reds;
    int rows = 0;
    for (int y = static_cast<int>(centre.y) - 70; y < static_cast<int>(centre.y) + 70; ++y) {
      const std::vector<Rgb> in =
          Between(y, static_cast<int>(centre.x) - 80, static_cast<int>(centre.x) + 80, kRed, kGround);
      if (!in.empty()) ++rows;
      for (const Rgb& c : in) reds.insert(c.r);
    }
    return {rows, reds.size()};
  }
  // Distinct colours up the middle column from the horizon to the top.
  size_t SkyShades() const {
    std::set<int> shades;
    for (int y = height / 2 + 2; y < height; ++y) {
      const Rgb c = At(width / 2, y);
      shades.insert(c.r << 16 | c.g << 8 | c.b);
    }
    return shades.size();
  }
};

TEST_F(QualityWindow, LowestDrawsACoarseSceneAndHighestAnAntialiasedOne) {
  world->LoadSceneText(kScene);
  Show(5);
  Frame(30);  // the flare fades in over a third of a second
  const Vec3 lamp = Projected({2.5f, 1.5f, 0});
  const Rgb glow = At(static_cast<int>(lamp.x), static_cast<int>(lamp.y));
  const Rgb skyBeside = At(width - 8, static_cast<int>(lamp.y));

  // Highest: the scene at full resolution, so an upright edge goes from red to the ground in at
  // most one pixel; 4x multisampling shades the slanting edges in quarter steps on nearly every row.
  EXPECT_LE(UprightEdgeWidth(), 1.0);
  const auto [aaRows, aaReds] = TurnedEdge();
  EXPECT_GE(aaRows, 100) << "of the 120 or so rows the box spans";
  EXPECT_GE(aaReds, 3u) << "a quarter, half and three quarters covered";
  EXPECT_GT(glow.r, skyBeside.r + 120) << "the flare glows";
  EXPECT_GE(SkyShades(), 40u) << "a smooth gradient";
  const std::vector<Rgb> panelEdge = Between(47, 70, 100, kWhite, kGround);

  // Lowest: half the resolution stretched back, so the same edge blurs over two pixels or more.
  Show(0);
  EXPECT_EQ(Application::QualityLevel(), 0);
  EXPECT_GE(UprightEdgeWidth(), 1.8);
  // No flare: the sky beside it shows through.
  EXPECT_RGB_NEAR(At(static_cast<int>(lamp.x), static_cast<int>(lamp.y)), skyBeside.r, skyBeside.g,
                  skyBeside.b, 3);
  EXPECT_LE(SkyShades(), 12u) << "four bands and the blends at their borders";
  // The UI is drawn after the stretch, at the window's own resolution.
  const std::vector<Rgb> lowPanelEdge = Between(47, 70, 100, kWhite, kGround);
  EXPECT_LE(lowPanelEdge.size(), 1u);
  ASSERT_EQ(lowPanelEdge.size(), panelEdge.size());
  for (size_t i = 0; i < panelEdge.size(); ++i)
    EXPECT_RGB_NEAR(lowPanelEdge[i], panelEdge[i].r, panelEdge[i].g, panelEdge[i].b, 0);

  // Back to the highest: the targets are rebuilt and draw what they drew before.
  const std::vector<std::uint8_t> low = pixels;
  Show(5);
  EXPECT_LE(UprightEdgeWidth(), 1.0);
  EXPECT_TRUE(pixels != low);
}

// Every level between changes the drawing as its row says; each reads back as set.
TEST_F(QualityWindow, EachLevelDrawsItsOwnPicture) {
  world->LoadSceneText(kScene);
  Frame(30);  // the flare fully faded in, so that only the level changes the picture
  std::vector<std::uint8_t> below;
  for (int level = 0; level <= 5; ++level) {
    Show(level);
    EXPECT_EQ(Application::QualityLevel(), level);
    // Levels 4 and 5 differ only in how far labels reach, and this scene has none.
    if (level > 0) {
      EXPECT_EQ(pixels == below, level == 5) << "level " << level << " against the one below";
    }
    below = pixels;
  }
}

}  // namespace
}  // namespace engine
