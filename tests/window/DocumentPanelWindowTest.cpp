// The terms shown in the game in a real window at every shape: the text stands out from its page
// as a reader needs, and what scrolls out of the page's window is cut away, not drawn over the
// rest of the panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "backends/gl/GlScreenshot.hpp"
#include "backends/sdl/SdlApp.hpp"
#include "engine/scene/AssetDatabase.hpp"
#include "engine/scene/TextAsset.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/shell/DocumentPanel.hpp"
#include "tests/game/shell/MenuFixture.hpp"
#include "tests/support/Contrast.hpp"
#include "tests/window/GlWindow.hpp"

namespace {

using engine::Rect;
using engine::Rgb;
using engine::Shape;

double Contrast(Rgb a, Rgb b) {
  auto lum = [](Rgb c) { return test::Luminance(c.r / 255.0, c.g / 255.0, c.b / 255.0); };
  return test::ContrastRatio(lum(a), lum(b));
}

class DocumentPanelWindow : public ::testing::TestWithParam<Shape> {
 protected:
  void SetUp() override {
    app = std::make_unique<engine::SdlApp>();
    std::string error;
    world = engine::OpenShapedWorld(*app, GetParam(), test::GameOptions(), error);
    if (!world) GTEST_SKIP() << error;
  }
  void TearDown() override {
    if (world) app->Detach(world->Engine());
    world.reset();
    app.reset();
  }
  Rgb At(int x, int y) const {
    const size_t i =
        (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }

  std::unique_ptr<engine::SdlApp> app;
  std::unique_ptr<test::World> world;
  std::vector<std::uint8_t> pixels;
  int width = 0, height = 0;
};

TEST_P(DocumentPanelWindow, TheTermsReadClearlyAndStayInsideTheirPage) {
  // The menu's panel on its own canvas: the menu's way to it is tested headless.
  world->LoadSceneText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "DocumentPanel", "prefab": "prefabs/menu/document_panel.json", "active": false}]}]})");
  world->Get<game::DocumentPanel>("DocumentPanel")
      .Show(*engine::Assets().Load<engine::TextAsset>("docs/terms.txt"));
  world->Step(2);
  const engine::Vec2 size = app->Window().DrawableSize();
  width = static_cast<int>(size.x);
  height = static_cast<int>(size.y);
  pixels = engine::GlScreenshot::ReadPixels(width, height);

  engine::GameObject& panel = world->Get("DocumentPanel");
  const Rect page = engine::RectTransform::ScreenRectOf(*menu::Under(panel, "Page"));
  const Rect view = engine::RectTransform::ScreenRectOf(*menu::Under(panel, "Viewport"));
  const Rgb paper = At(static_cast<int>(page.x + 4), static_cast<int>(page.Center().y));
  // The text: the pixel that stands out most from the page inside the window.
  Rgb ink = paper;
  for (int y = static_cast<int>(view.y) + 1; y < static_cast<int>(view.YMax()) - 1; ++y)
    for (int x = static_cast<int>(view.x) + 1; x < static_cast<int>(view.XMax()) - 1; ++x)
      if (Contrast(At(x, y), paper) > Contrast(ink, paper)) ink = At(x, y);
  EXPECT_GE(Contrast(ink, paper), 7.0) << "body text against its page (7:1 reads at any size)";

  // Between the window's bottom edge and the page's, clear of the rounded corners: page only.
  const float inset = static_cast<float>(width) * 0.03f;
  const Rect band{page.x + inset, page.y + 3, page.width - 2 * inset, view.y - page.y - 6};
  ASSERT_GT(band.height, 2);
  const int area = static_cast<int>(band.width) * static_cast<int>(band.height);
  EXPECT_GE(engine::CountNear(pixels, width, height, band, paper, 6), area * 99 / 100)
      << "text scrolled past the window is cut away";

  const std::string folder =
      (std::filesystem::path(GATEHOLD_GENERATED_ASSET_DIR).parent_path() / "screenshots").string();
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(app->Screenshot(world->Engine(), folder + "/menu_terms_" + GetParam().name + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Shapes, DocumentPanelWindow, ::testing::ValuesIn(engine::kShapes),
                         engine::ShapeName);

}  // namespace
