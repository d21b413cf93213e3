#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "backends/sdl/GlScreenshot.hpp"
#include "backends/sdl/SdlApp.hpp"
#include "engine/render/Camera.hpp"
#include "game/garage/WeaponLoadout.hpp"
#include "game/garage/Weapons.hpp"
#include "game/persistence/CurrencyManagement.hpp"
#include "game/persistence/PrefsStore.hpp"
#include "tests/game/garage/GarageScene.hpp"
#include "tests/support/World.hpp"

namespace {

std::string ScreenshotPath(const std::string& name) {
  const std::filesystem::path folder =
      std::filesystem::path(GATEHOLD_GENERATED_ASSET_DIR).parent_path() / "screenshots";
  std::filesystem::create_directories(folder);
  return (folder / name).string();
}

// The garage screen over its 3D preview, drawn in a real window; the pictures are kept in the
// build folder (screenshots/garage_*.png) for a person to look at.
class GarageWindow : public ::testing::Test {
 protected:
  void SetUp() override {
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
  void TearDown() override {
    if (world) app->Detach(world->Engine());
    world.reset();
    app.reset();
  }
  struct Rgb {
    int r, g, b;
    int Distance(Rgb o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
  };
  Rgb At(engine::Vec2 p) {
    const engine::Vec2 size = app->Window().DrawableSize();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    const std::vector<std::uint8_t> px = engine::GlScreenshot::ReadPixels(w, h);
    const size_t i = (static_cast<size_t>(h - 1 - static_cast<int>(p.y)) * static_cast<size_t>(w) +
                      static_cast<size_t>(p.x)) *
                     4;
    return {px[i], px[i + 1], px[i + 2]};
  }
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
  const Rgb sky = At(gun);
  EXPECT_GT(withGun.Distance(sky), 60)
      << "no model drawn at the spawn point: " << withGun.r << " " << withGun.g << " " << withGun.b;
}

}  // namespace

namespace {

TEST_F(GarageWindow, BattleShowsTheChosenGunInTheHand) {
  world->Engine().SetBuildList({{"Menu", "scenes/menu.json"}, {"Game", "scenes/game.json"}});
  game::PrefsStore::SetBool("RIFLE", false);
  game::PrefsStore::SetInt(game::Weapons::CURRENT_KEY, 2);
  world->Engine().LoadScene("Game");
  world->StepSeconds(1);
  auto* loadout = world->Engine().FindObjectOfType<game::WeaponLoadout>();
  ASSERT_TRUE(loadout && loadout->Model());
  ASSERT_TRUE(app->Screenshot(world->Engine(), ScreenshotPath("garage_battle.png")));
  // The rifle's scope stands out over its barrel: the model is drawn where the hand holds it.
  const engine::Vec2 scope = Projected(loadout->Model()->GetTransform().TransformPoint({0, 0.13f, -0.1f}));
  loadout->Model()->SetActive(false);
  world->Step();
  const Rgb without = At(scope);
  loadout->Model()->SetActive(true);
  world->Step();
  EXPECT_GT(At(scope).Distance(without), 30);
}

}  // namespace
