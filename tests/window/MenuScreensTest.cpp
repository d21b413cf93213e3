// The menu scene in a real window at the phone and desktop shapes the game meets: every label fits
// its rect with the game's font, nothing leaves the screen, and a screenshot of each screen is kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "backends/sdl/SdlApp.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/persistence/PrefsStore.hpp"
#include "game/shell/PoliciesManager.hpp"
#include "tests/support/World.hpp"
#include "tests/window/GlWindow.hpp"

namespace {

using engine::Shape;

class MenuScreens : public ::testing::TestWithParam<Shape> {
 protected:
  void SetUp() override {
    app = std::make_unique<engine::SdlApp>();
    engine::EngineOptions eo;
    eo.buildList = {{"Menu", "scenes/menu.json"}, {"Game", "scenes/game.json"}};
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
    world->Engine().LoadScene(0);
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
        EXPECT_LE(engine::Text::MeasureWidth(line, em, t->bold), r.width + 0.5f) << where;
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

INSTANTIATE_TEST_SUITE_P(Shapes, MenuScreens, ::testing::ValuesIn(engine::kShapes), engine::ShapeName);

}  // namespace
