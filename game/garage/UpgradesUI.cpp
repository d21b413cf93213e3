/*
 * Draws one upgrade panel from the garage's answers and passes its button presses back to the
 * garage. Enabling finds the garage, and Refresh then subscribes to results, binds the button and
 * redraws. A purchase returns through OnUpgrade, which redraws only for this panel's kind. Weapon
 * also calls Refresh when a newly shown model is enabled.
 */
#include "game/garage/UpgradesUI.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/garage/Weapons.hpp"

namespace game {

ENGINE_COMPONENT(UpgradesUI) {
  Field("TypeOfUpgrade", &UpgradesUI::TypeOfUpgrade);
  Field("UpgradeButton", &UpgradesUI::UpgradeButton);
  Field("ProgressBar", &UpgradesUI::ProgressBar);
  Field("PriceText", &UpgradesUI::PriceText);
  Field("TitleText", &UpgradesUI::TitleText);
  Field("CurrentLevelText", &UpgradesUI::CurrentLevelText);
  Field("LockedNotice", &UpgradesUI::LockedNotice);
  Method("Refresh", &UpgradesUI::Refresh);
}

void UpgradesUI::OnEnable() {
  Weapons* garage = engine::FindObjectOfType<Weapons>();
  if (!garage) return;
  _Garage = garage;
  Refresh();
}

void UpgradesUI::Refresh() {
  Weapons* garage = _Garage.Get();
  if (!garage) return;
  // Refresh runs many times per showing, so this check keeps one subscription per garage.
  // OnDisable empties listeningTo, which makes the next enabling subscribe again.
  if (listeningTo.Get() != garage) {
    listenToken = garage->UpgradeCallBack.Add(
        [this](bool ok, const std::string& reason, UpgradeItem& item) { OnUpgrade(ok, reason, item); });
    listeningTo = garage;
  }
  // The click listener is not removed on disabling, so buttonBound stays true; adding a second one
  // would buy two levels per press.
  if (engine::Button* button = UpgradeButton.Get(); button && !buttonBound) {
    // A button may outlive its panel: the call goes through a handle that then reads empty.
    button->onClick.AddListener([self = engine::Ref<UpgradesUI>(this)] {
      if (UpgradesUI* panel = self.Get())
        if (Weapons* g = panel->_Garage.Get()) g->UpgradeButtonPressed(panel->TypeOfUpgrade);
    });
    buttonBound = true;
  }
  // Also false while a model swap is under way, so the button stays off until the new gun is
  // shown.
  const bool owned = garage->ShownGunIsOwned();
  if (engine::Button* button = UpgradeButton.Get()) button->interactable = owned;
  if (engine::GameObject* notice = LockedNotice.Get()) notice->SetActive(!owned);
  const int level = garage->GetLevel(TypeOfUpgrade);
  if (engine::Text* t = PriceText.Get()) t->text = std::to_string(garage->GetPrice(TypeOfUpgrade));
  if (engine::Text* t = CurrentLevelText.Get()) t->text = std::to_string(level + 1);
  if (ProgressBar) {
    // Fill keeps the elapsed time, so a fresh Progress is made for each redraw: the bar then runs
    // from 0. At level 3 the text reads 4 and the bar fills to 0.4.
    progress.emplace();
    progress->fillBar = ProgressBar;
    progress->Fill(static_cast<float>(level + 1) / 10);
  }
}

void UpgradesUI::OnUpgrade(bool, const std::string&, UpgradeItem& item) {
  if (item.TypeOfUpgrade == TypeOfUpgrade) Refresh();
}

void UpgradesUI::Update() {
  if (progress) progress->Update(engine::Engine::Current().DeltaTime());
}

void UpgradesUI::OnDisable() {
  // The subscribed lambda holds a plain `this`, so it must be gone before the panel is.
  if (Weapons* g = listeningTo.Get()) g->UpgradeCallBack.Remove(listenToken);
  listeningTo = nullptr;
  progress.reset();
}

}  // namespace game
