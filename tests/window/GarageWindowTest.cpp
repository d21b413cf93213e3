/*
 * Draws the garage and the battle in real OpenGL windows and judges them by the pixels read back
 * and by the screen rects of the UI. The first fixture opens one fixed-size window, and its tests
 * compare the colour of a single pixel with a gun model shown and hidden. The second repeats one
 * test for each window shape, clicking through the guns and comparing rects. Both attach the world
 * to the app during set-up, skip the test if no window opens, and detach before the world is
 * destroyed. Screenshots are saved on the way, and a failed save fails the test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backends/gl/GlScreenshot.hpp"
#include "backends/sdl/SdlApp.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/TextMetrics.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/GameScenes.hpp"
#include "game/garage/WeaponLoadout.hpp"
#include "game/garage/Weapons.hpp"
#include "game/persistence/CurrencyManagement.hpp"
#include "game/persistence/PrefsStore.hpp"
#include "game/shell/PoliciesManager.hpp"
#include "tests/game/garage/GarageScene.hpp"
#include "tests/game/shell/MenuFixture.hpp"
#include "tests/support/World.hpp"
#include "tests/window/GlWindow.hpp"

namespace {

std::string ScreenshotPath(const std::string& name) {
  // The folder sits beside the asset directory: /b/assets gives /b/screenshots. A trailing slash
  // on the macro would put it inside the asset directory instead, because parent_path would then
  // only strip the slash.
  const std::filesystem::path folder =
      std::filesystem::path(GATEHOLD_GENERATED_ASSET_DIR).parent_path() / "screenshots";
  // Does nothing when the folder is already there, so every call can make it.
  std::filesystem::create_directories(folder);
  return (folder / name).string();
}

// The garage screen over its 3D preview, drawn in a real window; the pictures are kept in the
// build folder (screenshots/garage_*.png) for a person to look at.
class GarageWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The final 0 keeps a driver already chosen in the environment. SDL reads the variable when
    // video starts, so this has to come before Open.
    setenv("SDL_VIDEODRIVER", "x11", 0);
    app = std::make_unique<engine::SdlApp>();
    engine::WindowOptions o;
    o.width = 1280;
    o.height = 720;
    o.resizable = false;
    if (!app->Open(o))
      GTEST_SKIP() << "no OpenGL window can be opened here (run under xvfb-run): " << app->Error();
    engine::EngineOptions e;
    e.platform = &app->Platform();
    world = std::make_unique<test::World>(e);
    app->Attach(world->Engine());
  }
  // Also runs after a skipped set-up, when the world is still null. The world was given a pointer
  // to the app's platform, so it is detached and destroyed while the app still exists.
  void TearDown() override {
    if (world) app->Detach(world->Engine());
    world.reset();
    app.reset();
  }
  struct Rgb {
    int r, g, b;
    // Sum of the three channel differences, from 0 to 765: (200, 100, 50) against (180, 130, 50)
    // gives 20 + 30 + 0 = 50.
    int Distance(Rgb o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
  };
  // Reads the last drawn frame, so a change to the scene shows here only after another step. The
  // point's y counts up from the bottom while rows are stored from the top: in a 1280 x 720 frame,
  // (640, 700) is row 19 and byte (19 * 1280 + 640) * 4 = 99840. The point must lie inside the
  // frame, as the index is not checked.
  Rgb At(engine::Vec2 p) {
    const engine::Vec2 size = app->Window().DrawableSize();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    const std::vector<std::uint8_t> px = engine::GlScreenshot::ReadPixels(w, h);
    const size_t i = (static_cast<size_t>(h - 1 - static_cast<int>(p.y)) * static_cast<size_t>(w) +
                      static_cast<size_t>(p.x)) *
                     4;
    return {px[i], px[i + 1], px[i + 2]};
  }
  // Uses the same drawable size as At, so the result can be passed straight to it. Needs a loaded
  // scene with a main camera; the parameter hides the fixture's own world.
  engine::Vec2 Projected(engine::Vec3 world) {
    const engine::Vec3 s = engine::Camera::Main()->WorldToScreenPoint(world, app->Window().DrawableSize());
    return {s.x, s.y};
  }

  std::unique_ptr<engine::SdlApp> app;
  std::unique_ptr<test::World> world;
};

TEST_F(GarageWindow, ScreenShowsTheGunModelOverTheSkyAndNothingOnceHidden) {
  world->LoadSceneText(garage_test::GarageSceneText());
  game::CurrencyManagement::Set(game::Currencies::Money, 2500);
  world->Get("GarageScreen").SetActive(true);
  world->StepSeconds(1);
  game::Weapons& garage = world->Get<game::Weapons>("GarageScreen");
  ASSERT_TRUE(garage.LastWeaponGameObject());
  const engine::Vec3 spawn = garage.SpawnPoint->Position();
  const engine::Vec2 gun = Projected(spawn + engine::Vec3(0, 0.06f, 0));
  const Rgb withGun = At(gun);
  ASSERT_TRUE(app->Screenshot(world->Engine(), ScreenshotPath("garage_screen.png")));

  // The next gun is locked: the purchase controls take the start button's place.
  garage.OnNextButton();
  world->StepSeconds(0.5f);
  ASSERT_TRUE(app->Screenshot(world->Engine(), ScreenshotPath("garage_locked.png")));

  world->Get("GarageScreen").SetActive(false);
  world->Step(2);
  // The point was projected while the gun was up and is reused here, so both colours come from the
  // same pixel.
  const Rgb sky = At(gun);
  EXPECT_GT(withGun.Distance(sky), 60)
      << "no model drawn at the spawn point: " << withGun.r << " " << withGun.g << " " << withGun.b;
}

}  // namespace

namespace {

TEST_F(GarageWindow, BattleShowsTheChosenGunInTheHand) {
  world->Engine().SetBuildList(game::BuildList());
  game::PrefsStore::SetBool("RIFLE", false);
  // The choice is stored before the scene loads, so that the battle starts with it already in
  // place.
  game::PrefsStore::SetInt(game::Weapons::CURRENT_KEY, 2);
  engine::SceneManager::LoadScene("Game");
  world->StepSeconds(1);
  auto* loadout = world->Engine().FindObjectOfType<game::WeaponLoadout>();
  ASSERT_TRUE(loadout && loadout->Model());
  ASSERT_TRUE(app->Screenshot(world->Engine(), ScreenshotPath("garage_battle.png")));
  // The rifle's scope stands out over its barrel: the model is drawn where the hand holds it.
  const engine::Vec2 scope = Projected(loadout->Model()->GetTransform().TransformPoint({0, 0.13f, -0.1f}));
  // Only the model is switched off and on, with a step after each change to redraw the frame that
  // At reads.
  loadout->Model()->SetActive(false);
  world->Step();
  const Rgb without = At(scope);
  loadout->Model()->SetActive(true);
  world->Step();
  EXPECT_GT(At(scope).Distance(without), 30);
}

}  // namespace

namespace {

// The menu's garage in a window of each shape the game meets, gun after gun.
class GarageLayout : public ::testing::TestWithParam<engine::Shape> {
 protected:
  void SetUp() override {
    std::string error;
    world = engine::OpenShapedWorld(app, GetParam(), test::GameOptions(), error);
    if (!world) GTEST_SKIP() << error;
  }
  void TearDown() override {
    if (world) app.Detach(world->Engine());
    world.reset();
  }

  // Declared before the world, so it is destroyed after it.
  engine::SdlApp app;
  std::unique_ptr<test::World> world;
};

// True only when the rects share more than half a pixel on both axes. If one ends at x = 100,
// another starting at 99.6 is still apart from it, while one starting at 99 overlaps.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  constexpr float kEdge = 0.5f;  // rects that only touch do not overlap
  return a.x + kEdge < b.XMax() && b.x + kEdge < a.XMax() && a.y + kEdge < b.YMax() && b.y + kEdge < a.YMax();
}
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
  constexpr float kEdge = 0.5f;
  return inner.x >= outer.x - kEdge && inner.y >= outer.y - kEdge && inner.XMax() <= outer.XMax() + kEdge &&
         inner.YMax() <= outer.YMax() + kEdge;
}

TEST_P(GarageLayout, NoPartOfTheScreenCoversAnotherWhicheverGunIsShown) {
  game::PrefsStore::SetBool(game::PoliciesManager::ACCEPTED_KEY, true);
  game::PrefsStore::SetBool("SHOTGUN", false);  // owned, not equipped: it offers EQUIP
  // Past the splash without drawing it: only the garage's frames need the window.
  app.Detach(world->Engine());
  engine::SceneManager::LoadScene(0);
  world->Step();
  world->StepSeconds(7.5f);
  app.Attach(world->Engine());
  world->Click(world->Get("GarageButton"));
  world->StepSeconds(0.3f);
  engine::GameObject& screen = world->Get("Garage");
  const game::Weapons& garage = *screen.GetComponent<game::Weapons>();
  const engine::Vec2 size = app.Platform().ScreenSize();
  const engine::Rect window{0, 0, size.x, size.y};
  for (size_t gun = 0; gun < garage.WeaponsList().size(); ++gun) {
    const std::string name = garage.WeaponsList()[gun].Name;
    SCOPED_TRACE(name);
    world->Click(world->Get("weapon:" + std::to_string(gun)));
    world->StepSeconds(0.2f);
    // Stops here if the click did not select this gun, since the checks and the picture below
    // would then belong to another one.
    ASSERT_EQ(garage.CurrentSelection(), static_cast<int>(gun));
    std::vector<std::pair<std::string, engine::Rect>> parts;
    parts.emplace_back("TopNavBar", engine::RectTransform::ScreenRectOf(world->Get("TopNavBar")));
    // Which of these controls show depends on the gun's state, so missing or inactive ones are
    // left out rather than failed.
    for (const char* part :
         {"UpgradesPanel", "ThumbnailStrip", "PurchasingUI", "StartButton", "EquipButton", "EquippedMark"})
      if (engine::GameObject* o = menu::Under(screen, part); o && o->ActiveInHierarchy())
        parts.emplace_back(part, engine::RectTransform::ScreenRectOf(*o));
    for (size_t i = 0; i < parts.size(); ++i) {
      EXPECT_TRUE(Inside(parts[i].second, window)) << parts[i].first << " leaves the window";
      // Starting at i + 1 compares each pair once and no part with itself: four parts make six
      // pairs.
      for (size_t j = i + 1; j < parts.size(); ++j)
        EXPECT_FALSE(Overlap(parts[i].second, parts[j].second))
            << parts[i].first << " overlaps " << parts[j].first;
    }
    // Every shown label of the garage fits its rect at the font's real size.
    std::vector<engine::Text*> texts;
    screen.GetComponentsInChildren<engine::Text>(texts);  // shown ones only
    for (const engine::Text* t : texts) {
      const engine::UiFrame frame = engine::RectTransform::FrameOf(t->Owner());
      // The font size in screen pixels, the unit of the rect it is compared with.
      const float em = t->fontSize * frame.PixelScale();
      for (const std::string& line : t->LayoutLines(frame.ScreenRect().width, em))
        EXPECT_LE(engine::TextMetrics::MeasureWidth(line, em, t->bold), frame.ScreenRect().width + 0.5f)
            << t->Owner().Name() << " \"" << t->text << "\"";
    }
    const engine::Rect strip = engine::RectTransform::ScreenRectOf(*menu::Under(screen, "ThumbnailStrip"));
    // The overlap check above sees only the strip's own rect, so a thumbnail sticking out of it
    // would go unnoticed without this.
    for (const engine::Ref<engine::GameObject>& thumb : garage.UIs())
      EXPECT_TRUE(Inside(engine::RectTransform::ScreenRectOf(*thumb), strip)) << thumb->Name();
    // Carries both gun and shape, so that one shape's run does not overwrite the pictures of
    // another.
    const std::string file = "garage_" + name + "-" + GetParam().name + ".png";
    ASSERT_TRUE(app.Screenshot(world->Engine(), ScreenshotPath(file))) << file;
  }

  // The last gun costs more than the starting coins: its no-money popup fits the window and
  // covers the header's back arrow too.
  world->Click(*menu::Under(screen, "PurchaseButton"));
  world->Step(2);
  engine::GameObject& popup = world->Get("NoMoneyPopup");
  ASSERT_TRUE(popup.ActiveInHierarchy());
  EXPECT_TRUE(Inside(engine::RectTransform::ScreenRectOf(*menu::Under(popup, "Panel")), window));
  const engine::Vec2 back = engine::RectTransform::ScreenRectOf(world->Get("BackButton")).Center();
  // The popup itself must be the topmost hit at the arrow's centre, so a click there cannot reach
  // the arrow beneath.
  EXPECT_EQ(engine::UiSystem::Get().Raycast(back), &popup);
  ASSERT_TRUE(app.Screenshot(world->Engine(),
                             ScreenshotPath("garage_no_money-" + std::string(GetParam().name) + ".png")));
}

INSTANTIATE_TEST_SUITE_P(Shapes, GarageLayout, ::testing::ValuesIn(engine::kShapes), engine::ShapeName);

}  // namespace
