#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/garage/UpgradeItem.hpp"
#include "game/garage/WeaponObject.hpp"

namespace engine {
class Button;
class GameObject;
class Image;
class Prefab;
class Sprite;
class Text;
class Transform;
}  // namespace engine

namespace game {

class PrefabsContainer;

/// The weapon garage: the catalogue with its thumbnail strip, the 3D model of the current gun at
/// SpawnPoint, purchase and choice, and the upgrade rules that the upgrade panels show. The model
/// exists only while the garage is enabled, so a hidden garage shows nothing in 3D.
class Weapons : public engine::Component {
 public:
  /// Preference key of the chosen gun's catalogue index (the battle reads it).
  static constexpr const char* CURRENT_KEY = "onasbfco8eh";

  std::shared_ptr<PrefabsContainer> Data;  // required
  /// Shown while the current gun is unlocked; pressing it also records the gun as chosen. A menu
  /// entry's button (any Button kind); optional.
  engine::Ref<engine::Button> StartButton;
  engine::Ref<engine::Button> PurchaseButton;
  /// Shown while the gun on display is owned but not the equipped one; pressing it equips the
  /// gun and the garage stays open. Optional.
  engine::Ref<engine::Button> EquipButton;
  /// Shown while the gun on display is the equipped one; optional.
  engine::Ref<engine::GameObject> EquippedMark;
  /// Shown when a purchase or an upgrade lacks money; the scene's one popup above every screen,
  /// hidden again when the garage closes.
  engine::Ref<engine::GameObject> NoMoneyPopup;
  engine::Ref<engine::GameObject> ModelLoadingPopup;  // optional
  engine::Ref<engine::GameObject> PurchasingUI;       // shown while the current gun is locked
  engine::Ref<engine::Text> PriceText;
  /// Beside PriceText and in each thumbnail's "Currency" child: the price's currency, one
  /// picture per Currencies value (Money first); optional.
  engine::Ref<engine::Image> PriceIcon;
  std::vector<std::shared_ptr<engine::Sprite>> CurrencyIcons;
  engine::Ref<engine::Transform> SpawnPoint;
  std::vector<UpgradeItem> Upgrades;
  std::shared_ptr<engine::Prefab> UIPrefab;  // thumbnail button template
  engine::Ref<engine::Transform> UIsContainer;
  /// Reference pixels between thumbnails; thumbnail i stands i widths (plus gaps) from the first.
  float UISpacing = 20;
  /// What a thumbnail's "Status" label says instead of the price once the gun is owned.
  std::string OwnedText = "Owned";
  std::string EquippedText = "Equipped";
  /// Upgrade results; holds the default callback (log line, no-money popup) from creation on.
  UpgradeCallBackList UpgradeCallBack;

  Weapons();

  /// (Re)builds the catalogue and the thumbnail strip, then swaps in the current model.
  void CreateListFromPrefabs();
  /// Step through the catalogue; nothing at its ends.
  void OnNextButton();
  void OnPreviousButton();
  /// Jumps to the gun of the thumbnail just clicked (the UI's selected object, "weapon:{i}").
  void ChangeWithIndex();
  /// Buys the gun on display, or shows NoMoneyPopup when the balance is short.
  void OnPurchaseButton();
  /// Equips the gun on display when it is unlocked: stores it as chosen and redraws the garage.
  void OnSelectButton();
  /// Removes the shown model.
  void OnBackButton();

  /// Asks every upgrade listener to redraw (reason "start"), entry by entry.
  void RefreshDetails();
  /// Price and level of the next upgrade of a kind for the shown gun; 0 when the kind has no entry.
  int GetPrice(UpgradeTypes typeOf) const;
  int GetLevel(UpgradeTypes typeOf) const;
  /// Buys one level of the kind for the shown gun; nothing when the kind has no entry or the
  /// shown gun is not owned.
  void UpgradeButtonPressed(UpgradeTypes upgradeType);
  /// Whether the current gun is on display and owned: only then can it be upgraded.
  bool ShownGunIsOwned() const;
  /// Catalogue index of the gun the battle uses: the stored choice when it names an owned gun,
  /// else the first gun when it is owned (the battle's own gun stands for it); -1 for none.
  int EquippedIndex() const;

  /// Catalogue index of the current gun (0 at creation).
  int CurrentSelection() const { return currentSelection; }
  /// The catalogue, as last built; empty before the garage's first frame.
  const std::vector<WeaponObject>& WeaponsList() const { return weaponsList; }
  /// The thumbnail buttons, in catalogue order.
  const std::vector<engine::Ref<engine::GameObject>>& UIs() const { return uis; }
  /// The shown model; empty while none is shown.
  engine::GameObject* LastWeaponGameObject() const { return lastWeaponGameObject.Get(); }

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  const WeaponObject* Selected() const;
  /// The current gun once its model is on display; null during a swap and while none is shown.
  const WeaponObject* OnDisplay() const;
  const UpgradeItem* Entry(UpgradeTypes type) const;
  UpgradeItem* Entry(UpgradeTypes type);
  void DeleteLastObject();
  void InstantiateNext();
  void RefreshUI();
  /// Adds the garage card of `entry`, the list's gun at `index`, under UIsContainer.
  void AddCard(const WeaponObject& entry, int index);
  void RefreshThumbnails();
  void ShowEquipped();
  void DeleteOldUIs();
  void Change();
  engine::Routine _Change();
  std::shared_ptr<engine::Sprite> CurrencyIcon(Currencies currency) const;

  int currentSelection = 0;
  int shownIndex = -1;  // catalogue index of the model on display; -1 while none is shown
  engine::Ref<engine::GameObject> lastWeaponGameObject;
  std::vector<WeaponObject> weaponsList;
  std::vector<engine::Ref<engine::GameObject>> uis;
  engine::RoutineId changing = 0;
  bool bound = false;
  bool started = false;
};

}  // namespace game
