// The battle in a window with a stored outfit: the character seen from the camera wears it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "backends/gl/GlScreenshot.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/GameScenes.hpp"
#include "game/customization/CustomizationManager.hpp"
#include "game/missions/MissionsGamePlay.hpp"
#include "game/persistence/PrefsStore.hpp"
#include "tests/window/GlWindow.hpp"

namespace engine {
namespace {

class OutfitInBattle : public GlWindow {
 protected:
  EngineOptions Options() const override {
    EngineOptions o;
    o.buildList = game::BuildList();
    return o;
  }
  // Where the centre of the part at `path` below the character's body shows, in pixels.
  Vec2 OnScreen(const char* path) {
    // The walk starts at the body and takes one name per slash: "Outfit/Shirts/GreenShirt/Torso"
    // needs four lookups, each below the last transform found. A name that is not there leaves t
    // null, which ends the loop.
    Transform* t = world->Get("Player").GetTransform().FindDescendant("Body");
    for (std::string_view rest = path; t && !rest.empty();) {
      const size_t cut = rest.find('/');
      t = t->Find(rest.substr(0, cut));
      rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    }
    EXPECT_NE(t, nullptr) << path;
    // The failure is already recorded; returning a corner pixel lets the remaining checks run
    // instead of following a null pointer.
    if (!t) return {0, 0};
    const Vec3 p = Camera::Main()->WorldToScreenPoint(
        t->Position(), {static_cast<float>(width), static_cast<float>(height)});
    // A point behind the camera can still give x and y, so the depth has to be positive for the
    // pixel to mean anything.
    EXPECT_GT(p.z, 0) << path;
    return {p.x, p.y};
  }
};

TEST_F(OutfitInBattle, TheCharacterWearsTheStoredHelmetShirtAndBoots) {
  using game::CustomizationManager;
  using game::ItemsTypes;
  // Clears what an earlier run stored. The reset comes before the three writes, or it would undo
  // them, and all of it before the scene loads, so that the character starts with this outfit.
  CustomizationManager::ResetToDefaultCustomizations();
  game::PrefsStore::SetInt(CustomizationManager::GETKEY(ItemsTypes::Helmet), 0);  // the knight's helm
  game::PrefsStore::SetInt(CustomizationManager::GETKEY(ItemsTypes::Shirt), 2);   // green
  game::PrefsStore::SetInt(CustomizationManager::GETKEY(ItemsTypes::Boots), 2);   // red high-tops
  game::MissionsGamePlay::SetCurrentMissionIndex(0);
  engine::SceneManager::LoadScene("Game");
  world->Step(30);
  // Stops game time once the 30 steps are done, so the parts located below stay where the drawn
  // frame shows them.
  world->Engine().SetTimeScale(0);
  Frame();

  const std::filesystem::path folder =
      std::filesystem::path(GATEHOLD_GENERATED_ASSET_DIR).parent_path() / "screenshots";
  std::filesystem::create_directories(folder);
  const std::string file = (folder / "CustomizationBattle.png").string();
  std::string error;
  EXPECT_TRUE(GlScreenshot::SavePng(file, width, height, pixels, error)) << error;
  std::printf("saved %s\n", file.c_str());

  const Vec2 helm = OnScreen("Outfit/Helmets/KnightHelm/Dome");
  const Rgb steel = At(static_cast<int>(helm.x), static_cast<int>(helm.y));
  EXPECT_GT(steel.r, 110) << steel.r << " " << steel.g << " " << steel.b;
  // Steel is close to neutral: blue may fall at most 10 below red. A warm 200, 150, 120 would pass
  // the brightness check above but fail here, as 130 is less than 200.
  EXPECT_GE(steel.b + 10, steel.r) << steel.r << " " << steel.g << " " << steel.b;
  const Vec2 shirt = OnScreen("Outfit/Shirts/GreenShirt/Torso");
  const Rgb green = At(static_cast<int>(shirt.x), static_cast<int>(shirt.y));
  // Judged by the gap between channels, not by an exact colour, which leaves room for light and
  // shade.
  EXPECT_GT(green.g, green.r + 40) << green.r << " " << green.g << " " << green.b;
  const Vec2 boot = OnScreen("Outfit/Boots/RedHighTops/BootL");
  const Rgb red = At(static_cast<int>(boot.x), static_cast<int>(boot.y));
  EXPECT_GT(red.r, red.g + 60) << red.r << " " << red.g << " " << red.b;
}

}  // namespace
}  // namespace engine
