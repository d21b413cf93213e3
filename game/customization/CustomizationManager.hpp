#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/ColorBlock.hpp"
#include "game/customization/CustomizationItem.hpp"
#include "game/customization/ItemsTypes.hpp"

namespace engine {
class Button;
class Prefab;
}  // namespace engine

namespace game {

class CustomizationController;

/// The customization screen and the storage of the outfit. One per scene: the first one
/// created (or found) is `Instance`. Showing the screen shows its preview and starts a round of
/// changes; hiding it dresses the preview in the stored outfit again and hides the preview.
class CustomizationManager : public engine::Component {
 public:
  using ItemsTypes = game::ItemsTypes;
  using CustomizationItem = game::CustomizationItem;
  using CustomizationItemDetails = game::CustomizationItemDetails;

  /// Preference keys of the worn item per slot (an int: item index, -1 for none).
  static constexpr const char* CAP_KEY = "CAPSDA";
  static constexpr const char* HELMET_KEY = "HELSNK";
  /// Also the marker that the default outfit has been stored.
  static constexpr const char* HEAD_KEY = "HHDS";
  static constexpr const char* MASK_KEY = "MKSTD";
  static constexpr const char* GOGGLES_KEY = "GGLS";
  static constexpr const char* SHIRT_KEY = "SHRKT";
  static constexpr const char* VEST_KEY = "VSKTH";
  static constexpr const char* PANT_KEY = "PNTK";
  static constexpr const char* BOOTS_KEY = "BTSKK";
  static constexpr const char* GLOVES_KEY = "GLVSTK";
  /// Seconds a buy button stays after an unbought item was tried on.
  static constexpr float kBuyButtonSeconds = 2;

  /// The tile template: a button on its root and the direct children "Icon" (image), "Selected"
  /// (mark), "BuyBtn" (button) and "Price" (holds the price label), the last three hidden.
  std::shared_ptr<engine::Prefab> UIButtonTile;
  /// Tiles are created as its last children.
  engine::Ref<engine::GameObject> UIContainer;
  /// Shown when the coins do not cover a price; HideErrorPopup, and closing the screen, hide it.
  engine::Ref<engine::GameObject> ErrorPurchasing;
  /// The tab buttons, one per slot.
  engine::Ref<engine::Button> Cap, Helmet, Head, Mask, Goggles, Shirt, Vest, Pant, Boots, Gloves;
  engine::Color SelectedTabColor{1, 0.8f, 0.22f, 1};
  /// The 3D preview (the character with its controller and the drag area), shown only while
  /// this screen is shown; may be empty.
  engine::Ref<engine::GameObject> Preview;

  /// The screen of the loaded scenes: the first created, else the first active one found;
  /// nullptr when there is none.
  static CustomizationManager* Instance();

  /// The slot's preference key; "" for NONE and any number outside the ten slots.
  static std::string GETKEY(ItemsTypes itemType);
  /// The choice a slot reads when nothing is stored: 0 for Head, Shirt, Pant and Boots, -1
  /// (nothing worn) for the others, gloves included.
  static int DefaultOf(ItemsTypes itemType);
  /// The stored choice of the slot, 0 when absent.
  static int GetCurrentSelectedItemIndex(ItemsTypes itemType);
  /// Stores `index` as the slot's choice, or -1 when `remove`.
  static void ActivateItemInDatabase(ItemsTypes itemType, int index, bool remove);
  /// The purchase flag's key: the slot key, "_purchased" and the tile position.
  static std::string PurchaseKey(ItemsTypes type, int index);
  /// Whether the item at tile position `index` was bought; an unreadable flag counts as not.
  static bool IsPurchased(ItemsTypes type, int index);
  static void PurchaseItem(ItemsTypes type, int index);
  /// Stores the default outfit in one group of writes: head, shirt, pants and boots 0; cap,
  /// helmet, mask, goggles and vest -1; nothing for gloves. Purchases and balances stay.
  static void ResetToDefaultCustomizations();
  /// Stores the default outfit when nothing is stored under HEAD_KEY (a fresh installation);
  /// the splash screen and this screen call it at their creation.
  static void EnsureDefaultCustomizations();

  /// Registers the preview model: lists its heads and highlights the Head tab.
  void SetController(CustomizationController& customizationController);
  /// The registered preview model, or nullptr.
  CustomizationController* Controller() const { return currentCustomizationController.Get(); }
  /// Lists one slot as tiles (the remove tile first for a detachable slot) and marks the stored
  /// choice.
  void GenerateUIs(const std::vector<CustomizationItem>& itemsToGenerate);
  /// Gives every tab the plain look and `button` the highlighted one.
  void SetButtonColor(engine::Button& button);
  /// The screen opened: marks the stored choice of the listed slot (and only that tile).
  void OnCustomizationsOpened();
  /// The screen closed: dresses the preview in the stored outfit again, once per opening.
  void RestoreCurrentCustomization();
  void HideErrorPopup();

  /// The tiles of the listed slot by tile position; destroyed ones read empty.
  const std::vector<engine::Ref<engine::GameObject>>& Tiles() const { return generatedUIs; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnButtonClick(ItemsTypes slot, engine::Button& tab);
  void CreateUIButtonTile(int position, ItemsTypes slot, bool detachable, int price,
                          const std::shared_ptr<engine::Sprite>& picture);
  void UpdateSelectionUI(ItemsTypes slot);
  void UpdateSelectionUI(int position);
  void OnItemSelect(int position, ItemsTypes slot, bool remove, bool detachable);
  void OnItemBuy(int position, ItemsTypes slot, bool detachable,
                 const engine::Ref<engine::GameObject>& buyButton,
                 const engine::Ref<engine::GameObject>& priceDisplay);
  void DeleteAllGeneratedUIs();
  void HideBuyButtons();
  engine::Routine DisableBuyBtn(engine::Ref<engine::GameObject> buyButton);
  engine::Button* Tab(ItemsTypes slot) const;

  std::vector<engine::Ref<engine::GameObject>> generatedUIs;
  std::vector<engine::Ref<engine::GameObject>> generatedUIsSelections;
  std::vector<CustomizationItem> CurrentCustomizationItems;
  engine::Ref<CustomizationController> currentCustomizationController;
  engine::ColorBlock NormalTabs, SelectedTabs;
  bool tabLooksTaken = false;
  bool MakingChanges = false;
  /// Tile position of the unbought item the preview is trying on: the only one that can be
  /// bought; -1 while none is.
  int tryingOn = -1;
  std::vector<std::pair<engine::Ref<engine::Button>, engine::Event<>::Token>> tabBindings;
};

}  // namespace game
