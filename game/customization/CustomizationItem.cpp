/*
 * Registers the slot names and the item fields with the type registry, and shows or hides the
 * model parts that belong to one item.
 */
#include "game/customization/CustomizationItem.hpp"

#include "engine/render/Material.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/Sprite.hpp"

namespace game {

// The numbers are more than labels: CustomizationManager uses 0 to 9 as indexes into its key and
// tab tables, so a new order here needs the same order there. NONE comes after the last slot.
ENGINE_ENUM(ItemsTypes, {"Cap", 0}, {"Helmet", 1}, {"Head", 2}, {"Mask", 3}, {"Goggles", 4}, {"Shirt", 5},
            {"Vest", 6}, {"Pant", 7}, {"Boots", 8}, {"Gloves", 9}, {"NONE", 10});
ENGINE_RECORD(CustomizationItemDetails) {
  Field("gameObject", &CustomizationItemDetails::gameObject);
  Field("Skins", &CustomizationItemDetails::Skins);
  Field("MaterialIndex", &CustomizationItemDetails::MaterialIndex);
  Field("SubSkins", &CustomizationItemDetails::SubSkins);
  Field("SubMaterialIndex", &CustomizationItemDetails::SubMaterialIndex);
}
ENGINE_RECORD(CustomizationItem) {
  Field("ID", &CustomizationItem::ID);
  Field("ItemType", &CustomizationItem::ItemType);
  Field("Price", &CustomizationItem::Price).Min(0);  // paying a negative price would add coins
  Field("Thumbnail", &CustomizationItem::Thumbnail);
  Field("SkinsThumbnails", &CustomizationItem::SkinsThumbnails);
  Field("MainItem", &CustomizationItem::MainItem);
  Field("subItems", &CustomizationItem::subItems);
}

namespace {
// Each reference is tested on its own, so an item without a main part still switches its sub
// parts.
void Show(const CustomizationItem& item, bool shown) {
  if (item.MainItem.gameObject) item.MainItem.gameObject->SetActive(shown);
  for (const CustomizationItemDetails& part : item.subItems)
    if (part.gameObject) part.gameObject->SetActive(shown);
}
}  // namespace

void CustomizationItem::Enable() const { Show(*this, true); }
void CustomizationItem::Disable() const { Show(*this, false); }

}  // namespace game
