/*
 * Turns a click into the action of the menu entry that MainMenu assigned. The listener added at
 * the first enabling looks up the entry's CurrentAction and calls back into the menu, which does
 * the rest.
 */
#include "game/shell/ModularButton.hpp"

#include "engine/scene/TypeRegistry.hpp"

namespace game {

// MainMenu fills the other fields at run time; designers see only the button's own.
ENGINE_COMPONENT(ModularButton) {
  engine::Selectable::DescribeSelectable(*this);
  Field("onClick", &ModularButton::onClick);
  Method("Press", &ModularButton::Press);
}

void ModularButton::OnEnable() {
  engine::Button::OnEnable();
  if (bound) return;
  bound = true;
  // The listener captures just `this` and reads the fields at click time, so it can be added
  // before MainMenu has filled them.
  if (engine::Button* button = GetComponent<engine::Button>())
    button->onClick.AddListener([this] { OnMenuButtonClick(); });
}

void ModularButton::OnMenuButtonClick() {
  MainMenu* menu = _mainRef.Get();
  if (!CurrentMenu || !menu) return;
  switch (CurrentMenu->CurrentAction) {
    case MainMenu::ButtonActions::OpenScreen:
      // Without a screen SetBackAction is skipped as well, so the main menu stays visible.
      if (engine::GameObject* screen = MyScreen.Get()) {
        screen->SetActive(true);
        menu->SetBackAction(*screen);
      }
      break;
    case MainMenu::ButtonActions::RateUs:
      menu->OnRateUsButton();
      break;
    case MainMenu::ButtonActions::MoreGames:
      menu->OnMoreGamesButton();
      break;
    case MainMenu::ButtonActions::SelectModeAndPlay:
      menu->OnModeSelected(Mode);
      break;
  }
}

}  // namespace game
