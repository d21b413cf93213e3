/*
 * Lists the items of one slot as tiles, lets the player try them on the preview model and buy
 * them, and keeps the outfit and the purchases in the preferences. A controller registers its
 * model through SetController; from then on a tab click fills the tile list, a tile click dresses
 * the model, and a buy click pays and stores. Two numberings run side by side: tile positions,
 * which count the remove tile of a detachable slot, and item indexes, which do not. Purchase flags
 * use the first, the stored outfit the second.
 */
#include "game/customization/CustomizationManager.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/Prefab.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/customization/CustomizationController.hpp"
#include "game/persistence/CurrencyManagement.hpp"
#include "game/persistence/PrefsStore.hpp"

namespace game {

// The preview model is not among the registered fields; it arrives at run time through
// SetController.
ENGINE_COMPONENT(CustomizationManager) {
  Field("UIButtonTile", &CustomizationManager::UIButtonTile);
  Field("UIContainer", &CustomizationManager::UIContainer);
  Field("ErrorPurchasing", &CustomizationManager::ErrorPurchasing);
  Field("Cap", &CustomizationManager::Cap);
  Field("Helmet", &CustomizationManager::Helmet);
  Field("Head", &CustomizationManager::Head);
  Field("Mask", &CustomizationManager::Mask);
  Field("Goggles", &CustomizationManager::Goggles);
  Field("Shirt", &CustomizationManager::Shirt);
  Field("Vest", &CustomizationManager::Vest);
  Field("Pant", &CustomizationManager::Pant);
  Field("Boots", &CustomizationManager::Boots);
  Field("Gloves", &CustomizationManager::Gloves);
  Field("SelectedTabColor", &CustomizationManager::SelectedTabColor);
  Field("Preview", &CustomizationManager::Preview);
  Method("OnCustomizationsOpened", &CustomizationManager::OnCustomizationsOpened);
  Method("RestoreCurrentCustomization", &CustomizationManager::RestoreCurrentCustomization);
  Method("HideErrorPopup", &CustomizationManager::HideErrorPopup);
}

namespace {
engine::Ref<CustomizationManager>& InstanceSlot() {
  static engine::Ref<CustomizationManager> instance;
  return instance;
}
// With the slot emptied, the next Instance() call searches for a screen again.
const engine::StaticReset reset([] { InstanceSlot() = nullptr; });

// Accepts empty references and leaves objects alone that are already waiting to be destroyed, so
// callers need no checks of their own.
void SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
  if (o && !o->PendingDestroy()) o->SetActive(active);
}
}  // namespace

CustomizationManager* CustomizationManager::Instance() {
  engine::Ref<CustomizationManager>& slot = InstanceSlot();
  // The search runs only while the slot is empty, and what it finds is kept for later calls.
  if (!slot) slot = engine::Engine::Current().FindObjectOfType<CustomizationManager>();
  return slot.Get();
}

// Storage ------------------------------------------------------------------------------------

std::string CustomizationManager::GETKEY(ItemsTypes itemType) {
  // Indexed by the number of the slot, so the order must match ItemsTypes.
  static constexpr const char* keys[kItemsTypesCount] = {CAP_KEY,     HELMET_KEY, HEAD_KEY, MASK_KEY,
                                                         GOGGLES_KEY, SHIRT_KEY,  VEST_KEY, PANT_KEY,
                                                         BOOTS_KEY,   GLOVES_KEY};
  const int i = static_cast<int>(itemType);
  return i >= 0 && i < kItemsTypesCount ? keys[i] : "";
}

int CustomizationManager::DefaultOf(ItemsTypes itemType) {
  switch (itemType) {
    case ItemsTypes::Head:
    case ItemsTypes::Shirt:
    case ItemsTypes::Pant:
    case ItemsTypes::Boots:
      return 0;
    default:
      return -1;
  }
}

int CustomizationManager::GetCurrentSelectedItemIndex(ItemsTypes itemType) {
  // An absent key reads as 0, which is also a valid item index. Where the difference matters, as
  // for gloves that were not yet chosen, check HasKey first, as UpdateSelectionUI does.
  return PrefsStore::GetInt(GETKEY(itemType), 0);
}

void CustomizationManager::ActivateItemInDatabase(ItemsTypes itemType, int index, bool remove) {
  PrefsStore::SetInt(GETKEY(itemType), remove ? -1 : index);
}

std::string CustomizationManager::PurchaseKey(ItemsTypes type, int index) {
  // `index` is the tile position, not the item index. With a remove tile at position 0, item 1 of
  // the caps is tile 2 and its flag is "CAPSDA_purchased2"; without one it is tile 1. Making a
  // slot detachable, or no longer so, therefore shifts which items the stored flags belong to.
  return GETKEY(type) + "_purchased" + std::to_string(index);
}

bool CustomizationManager::IsPurchased(ItemsTypes type, int index) {
  return PrefsStore::GetBool(PurchaseKey(type, index), false);
}

void CustomizationManager::PurchaseItem(ItemsTypes type, int index) {
  PrefsStore::SetBool(PurchaseKey(type, index), true);
}

void CustomizationManager::ResetToDefaultCustomizations() {
  // Gloves have no stored default: bare hands until the player picks a pair.
  constexpr ItemsTypes order[] = {ItemsTypes::Head,  ItemsTypes::Shirt,   ItemsTypes::Pant,
                                  ItemsTypes::Boots, ItemsTypes::Cap,     ItemsTypes::Helmet,
                                  ItemsTypes::Mask,  ItemsTypes::Goggles, ItemsTypes::Vest};
  // HEAD_KEY marks the outfit as stored: one group, as a part of it stored without the rest would
  // never be completed.
  PrefsStore::Transaction outfit;
  for (ItemsTypes slot : order) PrefsStore::SetInt(GETKEY(slot), DefaultOf(slot));
  outfit.Commit();
}

void CustomizationManager::EnsureDefaultCustomizations() {
  // Only HEAD_KEY is tested. If it is absent, choices stored for the other slots are overwritten
  // with the defaults, except gloves.
  if (!PrefsStore::HasKey(HEAD_KEY)) ResetToDefaultCustomizations();
}

// Screen -------------------------------------------------------------------------------------

void CustomizationManager::Awake() {
  // A screen created later does not replace one that is still registered.
  if (!InstanceSlot()) InstanceSlot() = this;
  EnsureDefaultCustomizations();
}

engine::Button* CustomizationManager::Tab(ItemsTypes slot) const {
  // Same order as ItemsTypes, since the slot's number is the index. An unassigned tab gives
  // nullptr, which the callers test for.
  const engine::Ref<engine::Button>* tabs[] = {&Cap,   &Helmet, &Head, &Mask,  &Goggles,
                                               &Shirt, &Vest,   &Pant, &Boots, &Gloves};
  const int i = static_cast<int>(slot);
  return i >= 0 && i < kItemsTypesCount ? tabs[i]->Get() : nullptr;
}

void CustomizationManager::OnEnable() {
  // The plain look is taken once, before any tab is highlighted: taken again on a later opening
  // it would copy the highlighted look of the Cap tab onto every tab.
  if (!tabLooksTaken && Cap) {
    tabLooksTaken = true;
    // Both looks start as a copy of the Cap tab's colours, and then four states of the selected
    // look are replaced; whatever else the block holds stays equal on both.
    NormalTabs = SelectedTabs = Cap->colors;
    SelectedTabs.normalColor = SelectedTabs.highlightedColor = SelectedTabs.pressedColor =
        SelectedTabs.selectedColor = SelectedTabColor;
  }
  // The listeners stay bound while the screen is hidden and are removed in OnDestroy. Binding
  // again on each opening would run OnButtonClick several times per click.
  if (tabBindings.empty()) {
    for (int i = 0; i < kItemsTypesCount; ++i) {
      const ItemsTypes slot = static_cast<ItemsTypes>(i);
      if (engine::Button* tab = Tab(slot))
        tabBindings.push_back({tab, tab->onClick.AddListener([this, slot] {
                                 // The tab is looked up at the click instead of being captured, so
                                 // the listener holds no pointer to a button that may be gone.
                                 if (engine::Button* t = Tab(slot)) OnButtonClick(slot, *t);
                               })});
    }
  }
  SetActive(Preview, true);
  OnCustomizationsOpened();
}

void CustomizationManager::OnDisable() {
  // Nothing of this visit outlives it: a buy button or a popup left showing would act on an item
  // the preview no longer wears when the screen is opened again.
  HideBuyButtons();
  // With no item being tried on, OnItemBuy refuses every position until another unbought item is
  // selected.
  tryingOn = -1;
  HideErrorPopup();
  RestoreCurrentCustomization();
  SetActive(Preview, false);
}

void CustomizationManager::OnDestroy() {
  // A tab may have been destroyed before the screen; its reference is then empty and there is
  // nothing to unbind.
  for (auto& [tab, token] : tabBindings)
    if (tab) tab->onClick.RemoveListener(token);
  tabBindings.clear();
}

void CustomizationManager::OnButtonClick(ItemsTypes slot, engine::Button& tab) {
  CustomizationController* model = currentCustomizationController.Get();
  // A slot without items keeps the current tiles and the current highlight, so the two still
  // agree.
  if (!model || model->ListOf(slot).empty()) return;
  GenerateUIs(model->ListOf(slot));
  SetButtonColor(tab);
}

void CustomizationManager::SetButtonColor(engine::Button& button) {
  // The plain look goes to all tabs first because `button` is normally one of them; the other way
  // round its highlight would be lost.
  for (int i = 0; i < kItemsTypesCount; ++i)
    if (engine::Button* tab = Tab(static_cast<ItemsTypes>(i))) tab->colors = NormalTabs;
  button.colors = SelectedTabs;
}

void CustomizationManager::SetController(CustomizationController& customizationController) {
  currentCustomizationController = customizationController;
  GenerateUIs(customizationController.HeadsList);
  if (Head) SetButtonColor(*Head);
}

void CustomizationManager::DeleteAllGeneratedUIs() {
  // The marks are children of the tiles, but both lists must be cleared together because they
  // share their positions.
  for (auto* list : {&generatedUIs, &generatedUIsSelections}) {
    for (const engine::Ref<engine::GameObject>& o : *list)
      if (o) engine::Engine::Current().Destroy(*o);
    list->clear();
  }
}

void CustomizationManager::GenerateUIs(const std::vector<CustomizationItem>& itemsToGenerate) {
  std::vector<CustomizationItem> items = itemsToGenerate;  // the argument may be our own list
  DeleteAllGeneratedUIs();
  // The old position would point at a different item in the new list.
  tryingOn = -1;
  CurrentCustomizationItems = std::move(items);
  if (CurrentCustomizationItems.empty()) return;
  // The slot is read from the first item, so all items of a list must carry the same ItemType.
  const ItemsTypes slot = CurrentCustomizationItems.front().ItemType;
  const bool detachable =
      currentCustomizationController && currentCustomizationController->IsDetachable(slot);
  // The remove tile has price 0, so it gets neither a price nor a buy listener.
  if (detachable) CreateUIButtonTile(0, slot, true, 0, nullptr);
  for (size_t i = 0; i < CurrentCustomizationItems.size(); ++i) {
    const CustomizationItem& item = CurrentCustomizationItems[i];
    // In a detachable slot items 0, 1, 2 become tiles 1, 2, 3; in any other slot position and
    // index are equal.
    CreateUIButtonTile(static_cast<int>(i) + (detachable ? 1 : 0), slot, detachable, item.Price,
                       item.Thumbnail);
  }
  UpdateSelectionUI(slot);
}

void CustomizationManager::CreateUIButtonTile(int position, ItemsTypes slot, bool detachable, int price,
                                              const std::shared_ptr<engine::Sprite>& picture) {
  // Without a template or a container no tile is made and both lists stay empty; later code checks
  // positions against their sizes.
  if (!UIButtonTile || !UIContainer) return;
  engine::GameObject& tile = engine::Instantiate(*UIButtonTile, &UIContainer->GetTransform());
  engine::Transform& t = tile.GetTransform();
  // A missing child is only reported. The steps below test each child before using it, so the tile
  // still appears with what it has.
  for (const char* part : {"Icon", "Selected", "BuyBtn", "Price"})
    if (!t.Find(part))
      engine::Log::Error("Customization tile " + UIButtonTile->Path() + " has no child \"" + part + "\"");
  engine::Transform* icon = t.Find("Icon");
  engine::Transform* selected = t.Find("Selected");
  engine::Transform* buy = t.Find("BuyBtn");
  engine::Transform* priceRoot = t.Find("Price");

  // Bought and free items get no price and no buy listener. The buy button itself stays hidden
  // here; OnItemSelect shows it when the item is tried on.
  if (!IsPurchased(slot, position) && price > 0 && buy && priceRoot) {
    engine::Button* buyButton = buy->Owner().GetComponent<engine::Button>();
    engine::Text* label = priceRoot->Owner().GetComponentInChildren<engine::Text>(true);
    if (buyButton && label) {
      label->SetText(std::to_string(price));
      // The label's parent is the price display, unless the label sits on "Price" itself.
      engine::GameObject& display = &label->Owner() == &priceRoot->Owner()
                                        ? priceRoot->Owner()
                                        : label->GetTransform().Parent()->Owner();
      display.SetActive(true);
      // The two objects are captured as references, which read empty once the tile is destroyed.
      buyButton->onClick.AddListener([this, position, slot, detachable, buyObject = engine::Ref(buy->Owner()),
                                      displayObject = engine::Ref(display)] {
        OnItemBuy(position, slot, detachable, buyObject, displayObject);
      });
    }
  }
  const bool remove = detachable && position == 0;
  if (engine::Button* button = tile.GetComponent<engine::Button>())
    button->onClick.AddListener(
        [this, position, slot, remove, detachable] { OnItemSelect(position, slot, remove, detachable); });
  if (picture && icon)
    if (engine::Image* image = icon->Owner().GetComponent<engine::Image>()) image->sprite = picture;
  generatedUIs.push_back(tile);
  // An empty entry is stored when the tile has no mark, so that index i still means the same tile
  // in both lists.
  generatedUIsSelections.push_back(selected ? &selected->Owner() : nullptr);
}

// Adds the mark of the stored choice without clearing others, so it expects fresh tiles or a
// preceding UpdateSelectionUI(-1). A stored -1 marks nothing, not even the remove tile. Stored
// item 2 of a detachable slot marks tile 3.
void CustomizationManager::UpdateSelectionUI(ItemsTypes slot) {
  if (!PrefsStore::HasKey(GETKEY(slot))) return;
  const int chosen = GetCurrentSelectedItemIndex(slot);
  if (chosen < 0) return;
  const bool detachable =
      currentCustomizationController && currentCustomizationController->IsDetachable(slot);
  const size_t position = static_cast<size_t>(chosen) + (detachable ? 1 : 0);
  if (position < generatedUIsSelections.size()) SetActive(generatedUIsSelections[position], true);
}

// Moves the mark to one tile; a position outside the list, such as -1, just clears all marks.
void CustomizationManager::UpdateSelectionUI(int position) {
  for (const engine::Ref<engine::GameObject>& mark : generatedUIsSelections) SetActive(mark, false);
  if (position >= 0 && static_cast<size_t>(position) < generatedUIsSelections.size())
    SetActive(generatedUIsSelections[static_cast<size_t>(position)], true);
}

void CustomizationManager::OnItemSelect(int position, ItemsTypes slot, bool remove, bool detachable) {
  // In a detachable slot tile 3 is item 2, and the remove tile gives -1, which passes the next
  // check only because `remove` is set.
  const int k = detachable ? position - 1 : position;
  const bool known = k >= 0 && k < static_cast<int>(CurrentCustomizationItems.size());
  if (!remove && !known) return;
  // `remove` must be tested first: it keeps the index -1 from reaching the item list. The price is
  // tested before the flag, so a free item counts as owned without a stored purchase.
  const bool owned =
      remove || CurrentCustomizationItems[static_cast<size_t>(k)].Price < 1 || IsPurchased(slot, position);
  // Only the item on the preview can be bought: the buy button of one tried on before goes.
  HideBuyButtons();
  tryingOn = owned ? -1 : position;
  if (!owned && static_cast<size_t>(position) < generatedUIs.size() &&
      generatedUIs[static_cast<size_t>(position)]) {
    if (engine::Transform* buy = generatedUIs[static_cast<size_t>(position)]->GetTransform().Find("BuyBtn")) {
      buy->Owner().SetActive(true);
      StartRoutine(DisableBuyBtn(buy->Owner()));
    }
  }
  // All items are hidden before the chosen one is shown. In the opposite order, a model part
  // shared by two items would end up hidden.
  for (const CustomizationItem& item : CurrentCustomizationItems) item.Disable();
  if (!remove) CurrentCustomizationItems[static_cast<size_t>(k)].Enable();
  UpdateSelectionUI(position);
  // An unbought item is only worn on the preview; the stored outfit stays as it was, which is what
  // RestoreCurrentCustomization returns to. The stored number is the item index `k`, not the tile
  // position.
  if (owned) ActivateItemInDatabase(slot, k, remove);
}

// Takes the reference by value because the tile can be destroyed during the wait, for example by a
// change of tab; SetActive then finds it empty and does nothing.
engine::Routine CustomizationManager::DisableBuyBtn(engine::Ref<engine::GameObject> buyButton) {
  co_await engine::WaitSeconds(kBuyButtonSeconds);
  SetActive(buyButton, false);
}

void CustomizationManager::OnItemBuy(int position, ItemsTypes slot, bool detachable,
                                     const engine::Ref<engine::GameObject>& buyButton,
                                     const engine::Ref<engine::GameObject>& priceDisplay) {
  const int k = detachable ? position - 1 : position;
  // Rejects a click for anything but the item on the preview, and the remove tile, whose index
  // would be -1.
  if (position != tryingOn || k < 0 || k >= static_cast<int>(CurrentCustomizationItems.size())) return;
  const int price = CurrentCustomizationItems[static_cast<size_t>(k)].Price;
  // The flag and the choice are what the coins pay for: stored in one group with the payment.
  if (!CurrencyManagement::Purchase(Currencies::Money, price, [&] {
        // The flag takes the tile position and the choice takes the item index: buying tile 3 of a
        // detachable slot sets flag 3 and stores item 2.
        PurchaseItem(slot, position);
        ActivateItemInDatabase(slot, k, false);
      })) {
    // A failed payment leaves the item on the preview and `tryingOn` unchanged, so the purchase
    // can be tried again while the buy button shows.
    SetActive(ErrorPurchasing, true);
    return;
  }
  SetActive(buyButton, false);
  SetActive(priceDisplay, false);
  // The item is owned now; clearing the position makes a repeated buy click fail the check above
  // instead of paying twice.
  tryingOn = -1;
}

void CustomizationManager::HideBuyButtons() {
  for (const engine::Ref<engine::GameObject>& tile : generatedUIs)
    if (tile)
      if (engine::Transform* buy = tile->GetTransform().Find("BuyBtn")) SetActive(buy->Owner(), false);
}

void CustomizationManager::OnCustomizationsOpened() {
  // Set even when no tiles are listed yet, because a model may register later during this visit
  // and must still be restored at its end.
  MakingChanges = true;
  if (CurrentCustomizationItems.empty()) return;
  // A mark left on an item tried on before the screen closed would claim it is worn.
  UpdateSelectionUI(-1);
  UpdateSelectionUI(CurrentCustomizationItems.front().ItemType);
}

void CustomizationManager::RestoreCurrentCustomization() {
  // The flag lets the registered method and OnDisable both call this for one closing; the second
  // call does nothing.
  if (!MakingChanges) return;
  MakingChanges = false;
  // InitializeCustomization reads the stored choices, so items tried on but not bought come off,
  // while bought ones stay on.
  if (currentCustomizationController) currentCustomizationController->InitializeCustomization();
}

void CustomizationManager::HideErrorPopup() { SetActive(ErrorPurchasing, false); }

}  // namespace game
