// The menu scene in a real window at the phone and desktop shapes the game meets: every label fits
// its rect with the game's font, nothing leaves the screen, and a screenshot of each screen is kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backends/gl/GlScreenshot.hpp"
#include "backends/sdl/SdlApp.hpp"
#include "engine/render/TextMetrics.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/Dropdown.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/GameScenes.hpp"
#include "game/persistence/PrefsStore.hpp"
#include "game/shell/PoliciesManager.hpp"
#include "tests/support/Contrast.hpp"
#include "tests/support/World.hpp"
#include "tests/window/GlWindow.hpp"

namespace {

using engine::Shape;

class MenuScreens : public ::testing::TestWithParam<Shape> {
 protected:
  void SetUp() override {
    app = std::make_unique<engine::SdlApp>();
    engine::EngineOptions eo;
    eo.buildList = game::BuildList();
    std::string error;
    world = engine::OpenShapedWorld(*app, GetParam(), eo, error);
    if (!world) GTEST_SKIP() << error;
    std::filesystem::create_directories(kFolder);
  }
  void TearDown() override {
    if (world) app->Detach(world->Engine());
    world.reset();
    app.reset();
  }

  void Open(bool accepted) {
    if (accepted) game::PrefsStore::SetBool(game::PoliciesManager::ACCEPTED_KEY, true);
    engine::SceneManager::LoadScene(0);
    world->Step();
    world->StepSeconds(7.5f);  // past the splash
  }

  // Every shown label fits its rect at the font's real size, and every shown rect is on screen.
  void ExpectEverythingFits(const std::string& view) {
    const engine::Vec2 screen = app->Platform().ScreenSize();
    std::vector<engine::Text*> texts;
    for (engine::GameObject* root : world->Engine().ActiveScene().Roots())
      root->GetComponentsInChildren<engine::Text>(texts);
    ASSERT_FALSE(texts.empty());
    for (engine::Text* t : texts) {
      const engine::UiFrame frame = engine::RectTransform::FrameOf(t->Owner());
      const engine::Rect r = frame.ScreenRect();
      const float em = t->fontSize * frame.PixelScale();
      const std::string where = view + " " + t->Owner().Name() + " \"" + t->text + "\"";
      EXPECT_GE(r.x, -0.5f) << where;
      EXPECT_GE(r.y, -0.5f) << where;
      EXPECT_LE(r.XMax(), screen.x + 0.5f) << where;
      EXPECT_LE(r.YMax(), screen.y + 0.5f) << where;
      const std::vector<std::string> lines = t->LayoutLines(r.width, em);
      for (const std::string& line : lines)
        EXPECT_LE(engine::TextMetrics::MeasureWidth(line, em, t->bold), r.width + 0.5f) << where;
      EXPECT_LE(static_cast<float>(lines.size()) * em * t->lineSpacing, r.height + 0.5f) << where;
    }
  }

  void Shoot(const std::string& view) {
    ExpectEverythingFits(view);
    const std::string path = kFolder + "/menu_" + view + "_" + GetParam().name + ".png";
    EXPECT_TRUE(app->Screenshot(world->Engine(), path)) << path;
  }

  // Beside the build's generated assets, so that the source tree stays clean.
  static inline const std::string kFolder =
      (std::filesystem::path(GATEHOLD_GENERATED_ASSET_DIR).parent_path() / "screenshots").string();
  std::unique_ptr<engine::SdlApp> app;
  std::unique_ptr<test::World> world;
};

TEST_P(MenuScreens, TheConsentPopupFitsOnAFirstLaunch) {
  Open(false);
  ASSERT_TRUE(world->Get("Popup").ActiveInHierarchy());
  Shoot("consent");
}

TEST_P(MenuScreens, TheMainMenuAndItsScreensFit) {
  Open(true);
  ASSERT_TRUE(world->Get("MainMenuScreen").ActiveInHierarchy());
  Shoot("main");
  // Where no store can open, each store button says so in a notice over the menu.
  for (const std::string button : {"RateUsButton", "MoreGamesButton"}) {
    world->Click(world->Get(button));
    ASSERT_TRUE(world->Get("LinkNotice").ActiveInHierarchy()) << button;
    Shoot("notice_" + button);
  }
  world->Click(world->Get("SettingsButton"));
  ASSERT_TRUE(world->Get("Settings").ActiveInHierarchy());
  world->Step(30);  // the title's pop has settled
  Shoot("settings");
  world->Click(world->Get("BackButton"));
  world->Click(world->Get("ExitButton"));
  ASSERT_TRUE(world->Get("QuitPopup").ActiveInHierarchy());
  Shoot("quit");
  world->Click(world->Get("NoButton"));
  world->Click(world->Get("CustomizeButton"));
  world->Step(30);
  Shoot("customization");  // the longest title
  world->Click(world->Get("BackButton"));
  world->Click(world->Get("GarageButton"));
  ASSERT_TRUE(world->Get("Garage").ActiveInHierarchy());
  world->Step(30);  // the gun model is on show
  Shoot("garage");
  world->Click(world->Get("BackButton"));
  world->Click(world->Get("PlayButton"));
  world->StepSeconds(4);  // every mission tile listed
  Shoot("missions");
}

// Each settings list open in the window: all of it on the screen, and in the picture every row's
// label stands out from its row (the pixel most unlike the row's own colour, against that colour).
TEST_P(MenuScreens, TheSettingsListsReadInTheWindow) {
  Open(true);
  world->Click(world->Get("SettingsButton"));
  world->Step(30);
  for (const std::string name : {"QualityDropdown", "FrameRateDropdown"}) {
    auto& dropdown = world->Get<engine::Dropdown>(name);
    world->Click(dropdown.Owner());
    world->Step(10);
    ASSERT_TRUE(dropdown.IsExpanded()) << name;
    engine::GameObject& list = dropdown.ListRoot()->GetTransform().Find("List")->Owner();
    const engine::Vec2 drawable = app->Window().DrawableSize();
    const int width = static_cast<int>(drawable.x), height = static_cast<int>(drawable.y);
    const float k = drawable.x / app->Platform().ScreenSize().x;
    const std::vector<std::uint8_t> pixels = engine::GlScreenshot::ReadPixels(width, height);
    const auto at = [&](int x, int y) {
      const size_t i =
          (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
      return engine::Rgb{pixels[i], pixels[i + 1], pixels[i + 2]};
    };
    const auto luminance = [](engine::Rgb c) {
      return test::Luminance(c.r / 255.0, c.g / 255.0, c.b / 255.0);
    };
    for (engine::Transform* row : list.GetTransform().Children()) {
      const engine::Rect r = engine::RectTransform::ScreenRectOf(row->Owner());
      // Inside the row, clear of its rounded corners: the commonest colour is the row's own.
      std::map<int, int> counts;
      std::vector<engine::Rgb> seen;
      const int x0 = static_cast<int>((r.x + 12) * k), x1 = static_cast<int>((r.XMax() - 12) * k);
      const int y0 = static_cast<int>((r.y + 4) * k), y1 = static_cast<int>((r.YMax() - 4) * k);
      for (int y = std::max(y0, 0); y < std::min(y1, height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) {
          const engine::Rgb c = at(x, y);
          ++counts[(c.r << 16) | (c.g << 8) | c.b];
          seen.push_back(c);
        }
      ASSERT_FALSE(seen.empty()) << row->Owner().Name();
      const int common = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                           return a.second < b.second;
                         })->first;
      const double back = luminance({common >> 16, (common >> 8) & 255, common & 255});
      double best = 1;
      for (const engine::Rgb c : seen) best = std::max(best, test::ContrastRatio(luminance(c), back));
      EXPECT_GE(best, test::kReadableContrast) << name << " " << row->Owner().Name();
    }
    Shoot("settings_" + name);  // also: every label of the list on the screen
    world->Click({2, 2});
    EXPECT_FALSE(dropdown.IsExpanded()) << "a press outside closes it";
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuScreens, ::testing::ValuesIn(engine::kShapes), engine::ShapeName);

}  // namespace
