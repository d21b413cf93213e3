#include <gtest/gtest.h>

#include "game/customization/CustomizationController.hpp"
#include "game/customization/CustomizationManager.hpp"
#include "tests/e2e/MissionFixture.hpp"

namespace e2e {
namespace {

using game::CustomizationManager;
using game::ItemsTypes;

// The object at `path` ("Outfit/Caps/BlueCap") below `from`, or nullptr.
engine::Transform* At(engine::Transform& from, std::string_view path) {
  engine::Transform* t = &from;
  while (t && !path.empty()) {
    const size_t cut = path.find('/');
    t = t->Find(path.substr(0, cut));
    path = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
  }
  return t;
}

// The battle's character wears what the customization screen stored, gloves included.
TEST_F(Mission, TheBattleCharacterWearsTheStoredOutfit) {
  CustomizationManager::ResetToDefaultCustomizations();
  const struct {
    ItemsTypes slot;
    int stored;
    const char* shown;   // a part of the worn item
    const char* hidden;  // a part of the default look that must be gone
  } rows[] = {
      {ItemsTypes::Head, 2, "Outfit/Heads/Head2", "Head"},
      {ItemsTypes::Cap, 1, "Outfit/Caps/BlueCap", nullptr},
      {ItemsTypes::Shirt, 2, "Outfit/Shirts/GreenShirt", "Torso"},
      {ItemsTypes::Pant, 3, "Outfit/Pants/CamoPants", "LegL"},
      {ItemsTypes::Boots, 2, "Outfit/Boots/RedHighTops", "BootR"},
      {ItemsTypes::Gloves, 1, "Arm/OutfitHand/OrangeGlovesR", nullptr},
      {ItemsTypes::Vest, 0, "Outfit/Vests/ArmouredVest", nullptr},
  };
  for (const auto& row : rows) game::PrefsStore::SetInt(CustomizationManager::GETKEY(row.slot), row.stored);
  Open(0);
  world.Step();
  ASSERT_EQ(CustomizationManager::Instance(), nullptr);  // no screen in battle
  engine::Transform& body = *world.Get("Player").GetTransform().FindDescendant("Body");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.shown);
    engine::Transform* shown = At(body, row.shown);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->Owner().ActiveInHierarchy());
    if (row.hidden) {
      EXPECT_FALSE(At(body, row.hidden)->Owner().ActiveSelf());
    }
  }
  // Slots left at their defaults: no helmet (the model's own dome is an item), mask or goggles.
  auto& model = *world.Get("Player").GetComponentInChildren<game::CustomizationController>();
  for (ItemsTypes slot : {ItemsTypes::Helmet, ItemsTypes::Mask, ItemsTypes::Goggles})
    for (const auto& item : model.ListOf(slot)) EXPECT_FALSE(item.MainItem.gameObject->ActiveSelf());
}

}  // namespace
}  // namespace e2e
