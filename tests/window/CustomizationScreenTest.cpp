#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "backends/sdl/GlScreenshot.hpp"
#include "backends/sdl/SdlApp.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/RectTransform.hpp"
#include "tests/game/customization/CustomizationFixture.hpp"

namespace {

struct Rgb {
  int r, g, b;
};

Rgb PixelAt(const std::vector<std::uint8_t>& rgba, int width, int height, engine::Vec2 p) {
  const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
  const size_t i =
      (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

struct Shape {
  const char* name;
  int width, height;
};

class CustomizationScreenWindow : public ::testing::TestWithParam<Shape> {};

// The screen with its preview over the menu's sky: the caps listed, the blue cap tried on with its
// buy button showing. Saved under screenshots/ in the build folder, to be looked at.
TEST_P(CustomizationScreenWindow, CapsListedAndACapTriedOnThePreview) {
  setenv("SDL_VIDEODRIVER", "x11", 0);
  engine::SdlApp app;
  engine::WindowOptions w;
  w.width = GetParam().width;
  w.height = GetParam().height;
  w.resizable = false;
  if (!app.Open(w))
    GTEST_SKIP() << "no window with OpenGL can be opened here (run under xvfb-run): " << app.Error();
  engine::EngineOptions o;
  o.platform = &app.Platform();
  test::World world(o);
  app.Attach(world.Engine());
  world.LoadSceneText(outfit::SceneText(250));
  world.Get("CustomizationScreen").SetActive(true);
  world.Step(2);
  world.Click(world.Get("CapTab"));
  auto& screen = world.Get<game::CustomizationManager>("CustomizationScreen");
  engine::GameObject& blueCap = *screen.Tiles()[2];
  world.Click(blueCap);
  world.StepSeconds(0.5f);

  const engine::Vec2 size = app.Window().DrawableSize();
  const int width = static_cast<int>(size.x), height = static_cast<int>(size.y);
  const std::vector<std::uint8_t> pixels = engine::GlScreenshot::ReadPixels(width, height);
  const std::filesystem::path folder =
      std::filesystem::path(GATEHOLD_GENERATED_ASSET_DIR).parent_path() / "screenshots";
  std::filesystem::create_directories(folder);
  const std::string file =
      (folder / (std::string("CustomizationScreen-") + GetParam().name + ".png")).string();
  std::string error;
  EXPECT_TRUE(engine::GlScreenshot::SavePng(file, width, height, pixels, error)) << error;
  std::printf("saved %s\n", file.c_str());

  // The blue cap (its peak, in shade from below) sits on the preview's head, in view of the camera and left
  // of the items panel.
  engine::Camera* camera = world.Engine().FindObjectOfType<engine::Camera>();
  ASSERT_NE(camera, nullptr);
  const engine::Vec3 peak = world.Get("BlueCap").GetTransform().Find("Peak")->Position();
  const engine::Vec3 onScreen = camera->WorldToScreenPoint(peak, size);
  ASSERT_GT(onScreen.z, 0);
  EXPECT_LT(onScreen.x, engine::RectTransform::ScreenRectOf(world.Get("ItemsPanel")).x);
  const Rgb cap = PixelAt(pixels, width, height, {onScreen.x, onScreen.y});
  EXPECT_GT(cap.b, cap.r + 40) << cap.r << " " << cap.g << " " << cap.b;
  // The buy button of the tried-on cap is green; the highlighted Cap tab is yellow.
  const engine::Rect buyRect =
      engine::RectTransform::ScreenRectOf(blueCap.GetTransform().Find("BuyBtn")->Owner());
  const Rgb buy =
      PixelAt(pixels, width, height, {buyRect.x + buyRect.width * 0.1f, buyRect.y + buyRect.height * 0.5f});
  EXPECT_GT(buy.g, buy.r + 60) << buy.r << " " << buy.g << " " << buy.b;
  const engine::Rect tab = engine::RectTransform::ScreenRectOf(world.Get("CapTab"));
  const Rgb tabColour = PixelAt(pixels, width, height, {tab.x + 6, tab.y + tab.height * 0.5f});
  EXPECT_GT(tabColour.r, tabColour.b + 80) << tabColour.r << " " << tabColour.g << " " << tabColour.b;
  app.Detach(world.Engine());
}

INSTANTIATE_TEST_SUITE_P(Shapes, CustomizationScreenWindow,
                         ::testing::Values(Shape{"16x9", 1280, 720}, Shape{"19_5x9", 1560, 720},
                                           Shape{"4x3", 960, 720}),
                         [](const auto& info) { return std::string("Aspect") + info.param.name; });

}  // namespace
