/*
 * Runs the garage screen: it builds the catalogue and its cards, shows the selected gun's model,
 * and handles buying, equipping and upgrading. Two indices drive it: currentSelection is the gun
 * asked for, shownIndex the gun whose model stands on the screen. Browsing moves the first and
 * calls Change, whose routine swaps the model after a short wait and brings the second into line.
 * Buying, equipping and upgrading go through OnDisplay, so they act only while both agree. Upgrade
 * results go out through UpgradeCallBack to the panels.
 */
#include "game/garage/Weapons.hpp"

#include <charconv>

#include "engine/core/Log.hpp"
#include "engine/scene/Prefab.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/garage/PrefabsContainer.hpp"
#include "game/garage/Weapon.hpp"
#include "game/persistence/ExtensionsManager.hpp"
#include "game/persistence/PrefsStore.hpp"

namespace game {

ENGINE_COMPONENT(Weapons) {
  Field("Data", &Weapons::Data);
  Field("StartButton", &Weapons::StartButton);
  Field("PurchaseButton", &Weapons::PurchaseButton);
  Field("EquipButton", &Weapons::EquipButton);
  Field("EquippedMark", &Weapons::EquippedMark);
  Field("NoMoneyPopup", &Weapons::NoMoneyPopup);
  Field("ModelLoadingPopup", &Weapons::ModelLoadingPopup);
  Field("PurchasingUI", &Weapons::PurchasingUI);
  Field("PriceText", &Weapons::PriceText);
  Field("PriceIcon", &Weapons::PriceIcon);
  Field("CurrencyIcons", &Weapons::CurrencyIcons);
  Field("SpawnPoint", &Weapons::SpawnPoint);
  Field("Upgrades", &Weapons::Upgrades);
  Field("UIPrefab", &Weapons::UIPrefab);
  Field("UIsContainer", &Weapons::UIsContainer);
  Field("UISpacing", &Weapons::UISpacing);
  Field("OwnedText", &Weapons::OwnedText);
  Field("EquippedText", &Weapons::EquippedText);
  Method("CreateListFromPrefabs", &Weapons::CreateListFromPrefabs);
  Method("OnNextButton", &Weapons::OnNextButton);
  Method("OnPreviousButton", &Weapons::OnPreviousButton);
  Method("ChangeWithIndex", &Weapons::ChangeWithIndex);
  Method("OnPurchaseButton", &Weapons::OnPurchaseButton);
  Method("OnSelectButton", &Weapons::OnSelectButton);
  Method("OnBackButton", &Weapons::OnBackButton);
  Method("RefreshDetails", &Weapons::RefreshDetails);
}

namespace {
void Show(engine::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}
}  // namespace

Weapons::Weapons() {
  UpgradeCallBack.Add([](bool isOkay, const std::string& reason, UpgradeItem& item) {
    engine::Log::Info(std::string(UpgradeName(item.TypeOfUpgrade)) + " = " + reason +
                      " Level=" + std::to_string(item.CurrentLevel()));
    // The failure is recognised by its text: of UpgradeItem's reasons, only the shortage one
    // contains "Enough". Reaching the top level or having no gun therefore opens no popup, and
    // rewording that reason would silence this one.
    if (!isOkay && reason.find("Enough") != std::string::npos)
      if (Weapons* garage = engine::FindObjectOfType<Weapons>()) Show(garage->NoMoneyPopup.Get(), true);
  });
}

// The pointer leads into weaponsList, so it must not be used after CreateListFromPrefabs has
// rebuilt the list. Null for an empty list or an index outside it.
const WeaponObject* Weapons::Selected() const {
  if (currentSelection < 0 || currentSelection >= static_cast<int>(weaponsList.size())) return nullptr;
  return &weaponsList[static_cast<size_t>(currentSelection)];
}

void Weapons::OnEnable() {
  // OnEnable runs at each showing, while the listeners stay on the buttons; without the flag one
  // press would act several times.
  if (!bound) {
    if (engine::Button* b = StartButton.Get()) b->onClick.AddListener([this] { OnSelectButton(); });
    if (engine::Button* b = PurchaseButton.Get()) b->onClick.AddListener([this] { OnPurchaseButton(); });
    if (engine::Button* b = EquipButton.Get()) b->onClick.AddListener([this] { OnSelectButton(); });
    bound = true;
  }
  // The first showing builds the catalogue on the first frame; later ones bring the model back.
  if (started) {
    ShowEquipped();
    Change();
  }
}

void Weapons::Start() {
  started = true;
  CreateListFromPrefabs();
  // Must come after the list is built, because EquippedIndex checks against it. The Change already
  // started above still shows the equipped gun, since its routine reads currentSelection only
  // after its wait.
  ShowEquipped();
}

void Weapons::ShowEquipped() {
  // The player comes in to the gun they fight with, not to wherever they last browsed.
  if (const int equipped = EquippedIndex(); equipped >= 0) currentSelection = equipped;
}

void Weapons::OnDisable() {
  // Leaving the screen by any way takes the 3D model and the popups with it: the no-money popup
  // lives above the screen (it covers the header too) and would otherwise outstay it.
  DeleteLastObject();
  Show(ModelLoadingPopup.Get(), false);
  Show(NoMoneyPopup.Get(), false);
}

void Weapons::CreateListFromPrefabs() {
  if (!Data) {
    engine::Log::Error("Prefabs Container is Null");
    return;
  }
  weaponsList.clear();
  // Cards carry their index in their name and are matched to the list by position, so they are
  // rebuilt together with it.
  DeleteOldUIs();
  for (const std::shared_ptr<engine::Prefab>& prefab : Data->Prefabs) {
    std::optional<WeaponObject> made = WeaponObject::FromTemplate(prefab);
    if (!made) {
      engine::Log::Error("Weapon template " + (prefab ? prefab->Path() : std::string("(null)")) +
                         " has no Weapon component; left out of the garage");
      continue;
    }
    weaponsList.push_back(*made);
    // The entry is already in the list, so its index is size - 1. A template left out above
    // creates neither entry nor card, which keeps uis[i] and weaponsList[i] on the same gun.
    if (UIPrefab && UIsContainer) AddCard(*made, static_cast<int>(weaponsList.size()) - 1);
  }
  RefreshThumbnails();
  Change();
}

void Weapons::AddCard(const WeaponObject& entry, int index) {
  engine::GameObject& ui = engine::Instantiate(*UIPrefab, UIsContainer.Get());
  engine::Transform& t = ui.GetTransform();
  // ChangeWithIndex reads the index back from this name, so the format must match on both sides.
  ui.SetName("weapon:" + std::to_string(index));
  // Cards are laid out in a row from the prefab's own position: at x 10, with width 200 and
  // spacing 20, card 2 lands at 10 + 2 × 220 = 450.
  if (auto* rect = ui.GetComponent<engine::RectTransform>())
    rect->SetAnchoredPosition(
        {rect->AnchoredPosition().x + static_cast<float>(index) * (rect->sizeDelta.x + UISpacing),
         rect->AnchoredPosition().y});
  if (engine::Button* b = ExtensionsManager::UIButton(ui))
    b->onClick.AddListener([this] { ChangeWithIndex(); });
  if (engine::Transform* icon = ExtensionsManager::FindX(t, "Icon"))
    if (engine::Image* image = ExtensionsManager::UIImage(*icon)) image->sprite = entry.Thumbnail;
  if (engine::Transform* price = ExtensionsManager::FindX(t, "Price"))
    if (engine::Text* text = ExtensionsManager::UIText(*price)) text->text = std::to_string(entry.Price);
  if (engine::Transform* currency = ExtensionsManager::FindX(t, "Currency"))
    if (engine::Image* image = ExtensionsManager::UIImage(*currency))
      image->sprite = CurrencyIcon(entry.PriceType);
  if (engine::Transform* name = ExtensionsManager::FindX(t, "Name"))
    if (engine::Text* text = ExtensionsManager::UIText(*name)) text->text = entry.Name;
  uis.push_back(&ui);
}

void Weapons::RefreshThumbnails() {
  const int equipped = EquippedIndex();
  auto show = [](engine::Transform& ui, const char* child, bool shown) {
    if (engine::Transform* c = ExtensionsManager::FindX(ui, child)) c->Owner().SetActive(shown);
  };
  // There are no cards when UIPrefab or UIsContainer is unset, hence the check against both sizes.
  for (size_t i = 0; i < uis.size() && i < weaponsList.size(); ++i) {
    engine::GameObject* ui = uis[i].Get();
    if (!ui) continue;
    engine::Transform& t = ui->GetTransform();
    const bool locked = weaponsList[i].IsLocked();
    // A gun shows its price until it is bought, then whether it is the one equipped.
    show(t, "Lock", locked);
    show(t, "Unlock", !locked);
    show(t, "Price", locked);
    show(t, "Currency", locked);
    show(t, "Status", !locked);
    if (engine::Transform* status = ExtensionsManager::FindX(t, "Status"))
      if (engine::Text* text = ExtensionsManager::UIText(*status))
        text->text = static_cast<int>(i) == equipped ? EquippedText : OwnedText;
    // The optional "Current" child marks the gun on display.
    show(t, "Current", static_cast<int>(i) == currentSelection);
  }
}

void Weapons::DeleteOldUIs() {
  for (engine::Ref<engine::GameObject>& ui : uis)
    if (engine::GameObject* o = ui.Get()) engine::Destroy(*o);
  uis.clear();
}

// Besides removing the model, this leaves no gun on display: with shownIndex at -1, OnDisplay
// yields null, so purchase, equip and upgrade presses do nothing until InstantiateNext has run.
void Weapons::DeleteLastObject() {
  if (engine::GameObject* o = lastWeaponGameObject.Get()) engine::Destroy(*o);
  lastWeaponGameObject = nullptr;
  shownIndex = -1;
  for (UpgradeItem& item : Upgrades) item.weapon = nullptr;
}

void Weapons::InstantiateNext() {
  const WeaponObject* entry = Selected();
  if (!entry || !entry->WeaponGameObject) return;
  // The panels redraw while the model is being enabled, so they must already know the gun.
  for (UpgradeItem& item : Upgrades) item.weapon = entry->UpgradesComponent;
  // Also set before the model exists: enabling its Weapon refreshes the panels, which ask
  // ShownGunIsOwned, and that compares this index with the selection. Set later, an owned gun's
  // upgrade buttons would be drawn as locked.
  shownIndex = currentSelection;
  engine::Transform* at = SpawnPoint.Get();
  lastWeaponGameObject = &engine::Instantiate(*entry->WeaponGameObject, at ? at->Position() : engine::Vec3{},
                                              at ? at->Rotation() : engine::QuatIdentity());
}

// Three states exclude one another: a locked gun shows its price and the purchase button, an owned
// one the start and equip buttons, and the equipped one the start button and the mark. Without an
// entry all of these are hidden.
void Weapons::RefreshUI() {
  const WeaponObject* entry = Selected();
  const bool locked = entry && entry->IsLocked();
  const bool owned = entry && !locked;
  const bool equipped = owned && currentSelection == EquippedIndex();
  if (locked && PriceText) PriceText->text = std::to_string(entry->Price);
  if (locked && PriceIcon) PriceIcon->sprite = CurrencyIcon(entry->PriceType);
  Show(PurchasingUI.Get(), locked);
  if (StartButton) Show(&StartButton->Owner(), owned);
  if (PurchaseButton) Show(&PurchaseButton->Owner(), locked);
  if (EquipButton) Show(&EquipButton->Owner(), owned && !equipped);
  Show(EquippedMark.Get(), equipped);
  RefreshThumbnails();
}

std::shared_ptr<engine::Sprite> Weapons::CurrencyIcon(Currencies currency) const {
  const size_t i = static_cast<size_t>(currency);
  // A currency without an icon in the list yields null instead of reading past its end.
  return i < CurrencyIcons.size() ? CurrencyIcons[i] : nullptr;
}

void Weapons::Change() {
  // A swap still waiting is dropped, so several quick presses end in one swap, to the last gun
  // selected.
  StopRoutine(changing);
  changing = StartRoutine(_Change());
}

engine::Routine Weapons::_Change() {
  Show(ModelLoadingPopup.Get(), true);
  // Gives the loading popup time to appear before the model is created. The selection is read only
  // after this wait.
  co_await engine::WaitSeconds(0.05f);
  // The order matters: deleting clears shownIndex and the upgrade entries' gun, which
  // InstantiateNext then sets, and RefreshUI closes with the new state.
  DeleteLastObject();
  InstantiateNext();
  RefreshUI();
  Show(ModelLoadingPopup.Get(), false);
}

void Weapons::OnNextButton() {
  // Browsing stops at the last gun without wrapping. The cast to int comes before the subtraction,
  // so an empty list gives -1 rather than a huge unsigned number.
  if (currentSelection < static_cast<int>(weaponsList.size()) - 1) {
    ++currentSelection;
    Change();
  }
}

void Weapons::OnPreviousButton() {
  if (currentSelection > 0) {
    --currentSelection;
    Change();
  }
}

// Takes the index from the name of the UI's selected object: "weapon:3" selects gun 3, while
// "weapon:3x" is refused because parsing stops before the end.
void Weapons::ChangeWithIndex() {
  const engine::GameObject* selected = engine::UiSystem::Get().SelectedObject();
  if (!selected) return;
  const std::string& name = selected->Name();
  const size_t colon = name.find(':');
  if (colon == std::string::npos) return;
  int index = 0;
  const char* first = name.data() + colon + 1;
  const char* last = name.data() + name.size();
  const auto [end, error] = std::from_chars(first, last, index);
  // A name that is not "weapon:{index of this catalogue}" must not move the selection off the list.
  if (error != std::errc() || end != last || index < 0 || index >= static_cast<int>(weaponsList.size()))
    return;
  currentSelection = index;
  Change();
}

void Weapons::OnPurchaseButton() {
  const WeaponObject* entry = OnDisplay();
  if (!entry) return;
  if (!entry->Purchase()) {
    Show(NoMoneyPopup.Get(), true);
    return;
  }
  // Switches the buttons at once; the rebuild's own refresh comes only after the wait in _Change.
  RefreshUI();
  // The rebuild also creates the model again, and enabling its Weapon redraws the upgrade panels,
  // which unlocks their buttons. It clears weaponsList, so `entry` is invalid from here on.
  CreateListFromPrefabs();
}

void Weapons::OnSelectButton() {
  const WeaponObject* entry = OnDisplay();
  if (!entry || entry->IsLocked()) return;
  // WeaponLoadout reads this index at the start of a battle to pick the gun.
  PrefsStore::SetInt(CURRENT_KEY, currentSelection);
  RefreshUI();
}

int Weapons::EquippedIndex() const {
  const int count = static_cast<int>(weaponsList.size());
  const int stored = PrefsStore::GetInt(CURRENT_KEY, -1);
  // With five guns, a stored 7 is ignored, as is the index of a locked gun; the result is then 0,
  // or -1 when the first gun is locked or the list is empty.
  if (stored >= 0 && stored < count && !weaponsList[static_cast<size_t>(stored)].IsLocked()) return stored;
  // Without a usable choice the battle keeps its own gun, the free first gun of the catalogue.
  return count > 0 && !weaponsList.front().IsLocked() ? 0 : -1;
}

const WeaponObject* Weapons::OnDisplay() const {
  // During a model swap the selection has moved on but the screen still shows the old gun: a
  // press then would act on a gun the player cannot see, so it acts on none.
  return shownIndex == currentSelection ? Selected() : nullptr;
}

bool Weapons::ShownGunIsOwned() const {
  const WeaponObject* entry = OnDisplay();
  return entry && !entry->IsLocked();
}

void Weapons::OnBackButton() { DeleteLastObject(); }

const UpgradeItem* Weapons::Entry(UpgradeTypes type) const {
  // If two entries have the same kind, the first one sets the price and is the one upgraded.
  for (const UpgradeItem& item : Upgrades)
    if (item.TypeOfUpgrade == type) return &item;
  return nullptr;
}

UpgradeItem* Weapons::Entry(UpgradeTypes type) {
  // Casting const away is valid here because this overload is called on a non-const garage, whose
  // entries may be changed.
  return const_cast<UpgradeItem*>(static_cast<const Weapons*>(this)->Entry(type));
}

void Weapons::RefreshDetails() {
  if (UpgradeCallBack.Count() == 0) return;
  // Replays each entry as a successful "start" result, so the panels redraw through their usual
  // listener without anything being bought.
  for (UpgradeItem& item : Upgrades) UpgradeCallBack.Invoke(true, "start", item);
}

// With the default figures, level 3 costs 1000 + 100 × 3 + 20 × (1000 × 3 ÷ 100) = 1900. A kind
// without an entry reports price 0.
int Weapons::GetPrice(UpgradeTypes typeOf) const {
  const UpgradeItem* item = Entry(typeOf);
  return item ? item->UpgradePrice() : 0;
}

int Weapons::GetLevel(UpgradeTypes typeOf) const {
  const UpgradeItem* item = Entry(typeOf);
  return item ? item->CurrentLevel() : 0;
}

void Weapons::UpgradeButtonPressed(UpgradeTypes upgradeType) {
  // UpgradeItem::Upgrade does not check ownership itself; without this line, levels could be
  // bought for a locked gun.
  if (!ShownGunIsOwned()) return;
  if (UpgradeItem* item = Entry(upgradeType)) item->Upgrade(&UpgradeCallBack);
}

}  // namespace game
