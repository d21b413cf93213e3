#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "game/customization/ItemsTypes.hpp"

namespace engine {
class Material;
class Sprite;
}  // namespace engine

namespace game {

/// One part of a character model that an item shows. Only `gameObject` is used at run time;
/// the skins are carried designer data.
struct CustomizationItemDetails {
  /// The part inside the character model; empty when the designer left it unset.
  engine::Ref<engine::GameObject> gameObject;
  std::vector<std::shared_ptr<engine::Material>> Skins;
  int MaterialIndex = 0;
  std::vector<std::shared_ptr<engine::Material>> SubSkins;
  int SubMaterialIndex = 0;
};

/// One wearable item of a slot: its price, its picture and the model parts it shows.
struct CustomizationItem {
  std::string ID = "New Item";
  ItemsTypes ItemType = ItemsTypes::NONE;
  /// In coins; below 1 is free.
  int Price = 500;
  std::shared_ptr<engine::Sprite> Thumbnail;
  std::vector<std::shared_ptr<engine::Sprite>> SkinsThumbnails;
  CustomizationItemDetails MainItem;
  /// Parts shown and hidden together with the main part.
  std::vector<CustomizationItemDetails> subItems;

  /// Shows the main part, then every sub part in order (parts that are gone are skipped).
  void Enable() const;
  /// Hides the same parts in the same order.
  void Disable() const;
};

}  // namespace game
