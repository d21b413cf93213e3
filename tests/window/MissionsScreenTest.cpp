#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "backends/gl/GlScreenshot.hpp"
#include "backends/sdl/SdlApp.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/missions/MissionUITile.hpp"
#include "game/missions/MissionsUIManager.hpp"
#include "tests/support/World.hpp"
#include "tests/window/GlWindow.hpp"

namespace {

// The screen over the menu's sky, as the menu holds it, beside the scene loader.
constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 1.6, -6], "components": [{"type": "Camera", "main": true}]},
  {"name": "Lighting", "components": [{"type": "SceneLighting"}]},
  {"name": "LevelLoader", "components": [{"type": "LevelLoader"}]},
  {"name": "MenuCanvas", "components": [{"type": "Canvas"}], "children": [
    {"prefab": "prefabs/menu/missions_screen.json", "name": "MissionsScreen", "active": false}]}]})";

using engine::Rgb;
using engine::Shape;

class MissionsScreenWindow : public ::testing::TestWithParam<Shape> {};

// The pixel at fractions of a UI object's screen rect (from its bottom-left).
Rgb PixelIn(const std::vector<std::uint8_t>& rgba, int width, int height, engine::GameObject& o, float fx,
            float fy) {
  const engine::Rect r = engine::RectTransform::ScreenRectOf(o);
  const int x = static_cast<int>(r.x + fx * r.width), y = static_cast<int>(r.y + fy * r.height);
  const size_t i =
      (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

// Draws the built list with the second mission unlocked and selected, and saves the picture under
// screenshots/ in the build folder, to be looked at.
TEST_P(MissionsScreenWindow, BuiltListAndDetailsPanel) {
  engine::SdlApp app;
  std::string error;
  const std::unique_ptr<test::World> opened = engine::OpenShapedWorld(app, GetParam(), {}, error);
  if (!opened) GTEST_SKIP() << error;
  test::World& world = *opened;
  world.LoadSceneText(kScene);
  auto& ui = world.Get<game::MissionsUIManager>("MissionsScreen");
  ui.missionsList->SetLock(1, false);
  world.Get("MissionsScreen").SetActive(true);
  ui.GenerateMissions();
  world.StepSeconds(4);
  std::vector<engine::GameObject*> tiles;
  for (engine::Transform* t : world.Get("MissionGrid").GetTransform().Children())
    tiles.push_back(&t->Owner());
  ASSERT_EQ(tiles.size(), 12u);
  world.Click(*tiles[1]);  // a timed mission, so the details show both badges
  world.StepSeconds(0.5f);

  const engine::Vec2 size = app.Window().DrawableSize();
  const int width = static_cast<int>(size.x), height = static_cast<int>(size.y);
  const std::vector<std::uint8_t> pixels = engine::GlScreenshot::ReadPixels(width, height);
  // Beside the build's generated assets, never in the source tree.
  const std::filesystem::path folder =
      std::filesystem::path(GATEHOLD_GENERATED_ASSET_DIR).parent_path() / "screenshots";
  std::filesystem::create_directories(folder);
  const std::string file = (folder / (std::string("MissionsScreen-") + GetParam().name + ".png")).string();
  error.clear();
  EXPECT_TRUE(engine::GlScreenshot::SavePng(file, width, height, pixels, error)) << error;
  std::printf("saved %s\n", file.c_str());

  // The badges of the first two tiles are green (unlocked), the third's red (locked).
  for (size_t i = 0; i < 3; ++i) {
    engine::GameObject& badge = tiles[i]->GetComponent<game::MissionUITile>()->LockUnlock->Owner();
    const Rgb c = PixelIn(pixels, width, height, badge, 0.3f, 0.3f);
    if (i < 2)
      EXPECT_GT(c.g, c.r + 60) << "tile " << i << ": " << c.r << " " << c.g << " " << c.b;
    else
      EXPECT_GT(c.r, c.g + 60) << "tile " << i << ": " << c.r << " " << c.g << " " << c.b;
  }
  // The selected mission may start: a green start button.
  const Rgb start = PixelIn(pixels, width, height, world.Get("StartButton"), 0.1f, 0.5f);
  EXPECT_GT(start.g, start.r + 60) << start.r << " " << start.g << " " << start.b;
  // A pill: both ends are half circles as tall as the button, never flattened or cut.
  const engine::Rect pill = engine::RectTransform::ScreenRectOf(world.Get("StartButton"));
  const float radius = pill.height / 2;
  for (float f : {0.15f, 0.3f, 0.5f, 0.7f, 0.85f}) {
    const float dy = f * pill.height - radius;
    const float inset = radius - std::sqrt(radius * radius - dy * dy);
    const int y = height - 1 - static_cast<int>(pill.y + f * pill.height);
    const auto green = [&](int x) {
      const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
      return pixels[i + 1] > pixels[i] + 60;
    };
    int left = static_cast<int>(pill.x), right = static_cast<int>(pill.XMax()) - 1;
    while (left < right && !green(left)) ++left;
    while (right > left && !green(right)) --right;
    EXPECT_NEAR(static_cast<float>(left) - pill.x, inset, 2.5f) << "left end at " << f << " of its height";
    EXPECT_NEAR(pill.XMax() - 1 - static_cast<float>(right), inset, 2.5f)
        << "right end at " << f << " of its height";
  }
  app.Detach(world.Engine());
}

INSTANTIATE_TEST_SUITE_P(Shapes, MissionsScreenWindow, ::testing::ValuesIn(engine::kShapes),
                         engine::ShapeName);

}  // namespace
