#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/gl/GlScreenshot.hpp"
#include "backends/sdl/SdlApp.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/RectTransform.hpp"
#include "tests/game/customization/CustomizationFixture.hpp"
#include "tests/window/GlWindow.hpp"

namespace {

using game::CustomizationManager;
using game::ItemsTypes;

using engine::Rgb;
using engine::Shape;

// A window of one shape showing the screen and its preview over the menu's sky, opened with the
// coin balance given; Shot saves what was drawn under screenshots/ in the build folder.
class CustomizationScreenWindow : public engine::ShapedWindow {
 protected:
  /// `stored` runs once the engine (and its preference storage) exists, before the scene loads.
  void Open(
      int coins, const std::function<void()>& stored = [] {}) {
    stored();
    world->LoadSceneText(outfit::SceneText(coins));
    world->Get("CustomizationScreen").SetActive(true);
    world->Step(2);
  }
  void Shot(const std::string& name) {
    const engine::Vec2 size = app.Window().DrawableSize();
    width = static_cast<int>(size.x);
    height = static_cast<int>(size.y);
    pixels = engine::GlScreenshot::ReadPixels(width, height);
    const std::filesystem::path folder =
        std::filesystem::path(GATEHOLD_GENERATED_ASSET_DIR).parent_path() / "screenshots";
    std::filesystem::create_directories(folder);
    const std::string file = (folder / (name + "-" + GetParam().name + ".png")).string();
    std::string error;
    EXPECT_TRUE(engine::GlScreenshot::SavePng(file, width, height, pixels, error)) << error;
    std::printf("saved %s\n", file.c_str());
  }
  Rgb At(engine::Vec2 p) const {
    const size_t i = (static_cast<size_t>(height - 1 - static_cast<int>(p.y)) * static_cast<size_t>(width) +
                      static_cast<size_t>(p.x)) *
                     4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  // Where the centre of the preview's part `name` (the first of that name) shows.
  engine::Vec2 OnScreen(engine::GameObject& root, const char* name) {
    const engine::Vec3 p =
        engine::Camera::Main()->WorldToScreenPoint(root.GetTransform().FindDescendant(name)->Position(),
                                                   {static_cast<float>(width), static_cast<float>(height)});
    EXPECT_GT(p.z, 0) << name;
    return {p.x, p.y};
  }
  engine::Rect RectOf(engine::GameObject& o) { return engine::RectTransform::ScreenRectOf(o); }

  std::vector<std::uint8_t> pixels;
  int width = 0, height = 0;
};

// The caps listed, the blue cap tried on with its buy button showing.
TEST_P(CustomizationScreenWindow, CapsListedAndACapTriedOnThePreview) {
  Open(250);
  world->Click(world->Get("CapTab"));
  engine::GameObject& blueCap = *world->Get<CustomizationManager>("CustomizationScreen").Tiles()[2];
  world->Click(blueCap);
  world->StepSeconds(0.5f);
  Shot("CustomizationScreen");

  // The cap (its peak, in shade from below) sits on the preview's head, left of the items panel.
  const engine::Vec2 peak = OnScreen(world->Get("BlueCap"), "Peak");
  EXPECT_LT(peak.x, RectOf(world->Get("ItemsPanel")).x);
  const Rgb cap = At(peak);
  EXPECT_GT(cap.b, cap.r + 40) << cap.r << " " << cap.g << " " << cap.b;
  // The buy button of the tried-on cap is green; the highlighted Cap tab is yellow.
  const engine::Rect buyRect = RectOf(blueCap.GetTransform().Find("BuyBtn")->Owner());
  const Rgb buy = At({buyRect.x + buyRect.width * 0.1f, buyRect.y + buyRect.height * 0.5f});
  EXPECT_GT(buy.g, buy.r + 60) << buy.r << " " << buy.g << " " << buy.b;
  const engine::Rect tab = RectOf(world->Get("CapTab"));
  const Rgb tabColour = At({tab.x + 6, tab.y + tab.height * 0.5f});
  EXPECT_GT(tabColour.r, tabColour.b + 80) << tabColour.r << " " << tabColour.g << " " << tabColour.b;
}

// A stored outfit in every slot but the cap and the helmet, the vests listed.
TEST_P(CustomizationScreenWindow, AFullOutfitOnThePreview) {
  const struct {
    ItemsTypes slot;
    int item;
  } outfit[] = {{ItemsTypes::Head, 3},  {ItemsTypes::Mask, 0},  {ItemsTypes::Goggles, 1},
                {ItemsTypes::Shirt, 1}, {ItemsTypes::Vest, 0},  {ItemsTypes::Pant, 3},
                {ItemsTypes::Boots, 2}, {ItemsTypes::Gloves, 1}};
  Open(0, [&] {
    CustomizationManager::ResetToDefaultCustomizations();
    for (const auto& o : outfit) game::PrefsStore::SetInt(CustomizationManager::GETKEY(o.slot), o.item);
  });
  world->Click(world->Get("VestTab"));
  world->StepSeconds(0.5f);
  Shot("CustomizationOutfit");

  engine::GameObject& vest = world->Get("ArmouredVest");
  const Rgb olive = At(OnScreen(vest, "PouchL"));
  EXPECT_GT(olive.g, olive.b + 20) << olive.r << " " << olive.g << " " << olive.b;
  const Rgb orange = At(OnScreen(world->Get("PreviewCharacter"), "OrangeGlovesR"));
  EXPECT_GT(orange.r, orange.b + 80) << orange.r << " " << orange.g << " " << orange.b;
}

INSTANTIATE_TEST_SUITE_P(Shapes, CustomizationScreenWindow, ::testing::ValuesIn(engine::kShapes),
                         engine::ShapeName);

}  // namespace
