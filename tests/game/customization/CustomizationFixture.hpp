#pragma once
// The customization screen with its preview, as the menu holds them: the screen inactive under a
// canvas with the no-money popup above it, the preview (inactive in its prefab) at the scene's
// root, and a coin balance seeded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.hpp"
#include "game/customization/CustomizationController.hpp"
#include "game/customization/CustomizationManager.hpp"
#include "game/persistence/CurrencyManagement.hpp"
#include "game/persistence/PrefsStore.hpp"
#include "tests/support/World.hpp"

namespace outfit {

using game::CustomizationController;
using game::CustomizationManager;
using game::ItemsTypes;
using game::PrefsStore;

/// The scene text with `coins` as the starting coin balance.
inline std::string SceneText(int coins) {
  return R"({"objects": [
  {"name": "Main Camera", "position": [0, 1.6, -6], "components": [{"type": "Camera", "main": true}]},
  {"name": "Lighting", "components": [{"type": "SceneLighting"}]},
  {"name": "Currency", "components": [{"type": "CurrencyManagement",
    "DefaultValues": [{"Currency": "Money", "DefaultAmount": )" +
         std::to_string(coins) + R"(}]}]},
  {"name": "MenuCanvas", "components": [{"type": "Canvas"}], "children": [
    {"prefab": "prefabs/customization/customization_screen.json", "name": "CustomizationScreen", "active": false,
     "set": {"CustomizationManager": {"Preview": "/CustomizationPreview", "ErrorPurchasing": "/MenuCanvas/ErrorPurchasing"}}},
    {"prefab": "prefabs/menu/no_money_popup.json", "name": "ErrorPurchasing", "active": false}]},
  {"prefab": "prefabs/customization/customization_preview.json", "name": "CustomizationPreview"}]})";
}

class Customization : public ::testing::Test {
 protected:
  /// Builds the scene; `coins` seeds the balance on a fresh installation.
  void Load(int coins = 250) { world.LoadSceneText(SceneText(coins)); }
  /// Shows the screen (as the main menu does) and runs the frame in which the preview registers.
  void Open() {
    world.Get("CustomizationScreen").SetActive(true);
    world.Step(2);
  }
  void Close() {
    world.Get("CustomizationScreen").SetActive(false);
    world.Step();
  }
  CustomizationManager& Screen() { return world.Get<CustomizationManager>("CustomizationScreen"); }
  CustomizationController& Model() { return world.Get<CustomizationController>("PreviewCharacter"); }

  /// The index of the one item of `slot` the preview shows; -1 for none, -2 for several.
  int Worn(ItemsTypes slot) {
    int worn = -1;
    const auto& list = Model().ListOf(slot);
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].MainItem.gameObject->ActiveSelf()) worn = worn == -1 ? static_cast<int>(i) : -2;
    return worn;
  }
  /// The live tiles in tile-position order.
  std::vector<engine::GameObject*> Tiles() {
    std::vector<engine::GameObject*> out;
    for (const auto& t : Screen().Tiles())
      if (t) out.push_back(t.Get());
    return out;
  }
  engine::GameObject& Part(engine::GameObject& tile, const char* name) {
    return tile.GetTransform().Find(name)->Owner();
  }
  bool Shown(engine::GameObject& tile, const char* part) { return Part(tile, part).ActiveSelf(); }
  /// Tile positions whose selection mark shows.
  std::vector<int> Marked() {
    std::vector<int> out;
    const auto tiles = Tiles();
    for (size_t i = 0; i < tiles.size(); ++i)
      if (Shown(*tiles[i], "Selected")) out.push_back(static_cast<int>(i));
    return out;
  }
  void Tab(const char* name) { world.Click(world.Get(std::string(name) + "Tab")); }
  void ClickTile(int position) { world.Click(*Tiles()[static_cast<size_t>(position)]); }
  void ClickBuy(int position) { world.Click(Part(*Tiles()[static_cast<size_t>(position)], "BuyBtn")); }
  /// With `coins` to start from: opens the screen, tries on the tile at `position` of `tab`,
  /// presses its buy button and returns how often the balance listeners were told.
  int TryOnAndBuy(int coins, const char* tab, int position) {
    Load(coins);
    Open();
    Tab(tab);
    ClickTile(position);
    int notified = 0;
    game::CurrencyManagement::OnCurrencyChange().Add([&notified] { ++notified; });
    ClickBuy(position);
    game::CurrencyManagement::OnCurrencyChange().Clear();
    return notified;
  }
  int Coins() { return game::CurrencyManagement::Get(game::Currencies::Money); }
  int Stored(const char* key) { return PrefsStore::GetInt(key, 99); }

  test::World world;
};

}  // namespace outfit
