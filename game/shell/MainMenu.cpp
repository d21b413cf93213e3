/*
 * Connects the designer's menu entries to buttons and carries out what those buttons ask for.
 * Enabling the menu hands each entry to the ModularButton on its button object, and a click there
 * comes back through SetBackAction, OnModeSelected, OnMoreGamesButton or OnRateUsButton. The open
 * screen is remembered in backActionObject, which SetBackAction sets and OnBackButtonPressed
 * clears. The chosen mode is kept in the preference store, not in the menu object.
 */
#include "game/shell/MainMenu.hpp"

#include <cctype>

#include "engine/anim/Tween.hpp"
#include "engine/core/Application.hpp"
#include "engine/input/BackKey.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/persistence/PrefsStore.hpp"
#include "game/shell/LevelLoader.hpp"
#include "game/shell/ModularButton.hpp"
#include "game/shell/Notice.hpp"

namespace game {

using MainMenuButtonActions = MainMenu::ButtonActions;
using MainMenuEntry = MainMenu::Menues;
ENGINE_ENUM(GameMode, {"FREE", 0}, {"TRAFFIC", 1}, {"MULTIPLAYER", 2});
// The numbers repeat those of ButtonActions in the header, so a change there must be made here
// too.
ENGINE_ENUM(MainMenuButtonActions, {"OpenScreen", 0}, {"RateUs", 1}, {"MoreGames", 2},
            {"SelectModeAndPlay", 3});
ENGINE_RECORD(MainMenuEntry) {
  Field("id", &MainMenu::Menues::id);
  Field("CurrentAction", &MainMenu::Menues::CurrentAction);
  Field("ButtonObject", &MainMenu::Menues::ButtonObject);
  Field("ScreenObject", &MainMenu::Menues::ScreenObject);
  Field("Mode", &MainMenu::Menues::Mode);
}
ENGINE_COMPONENT(MainMenu) {
  Field("AllMenues", &MainMenu::AllMenues);
  Field("MoreGamesURL", &MainMenu::MoreGamesURL);
  Field("BackButton", &MainMenu::BackButton);
  Field("MainMenuScreen", &MainMenu::MainMenuScreen);
  Field("QuitConfirmationPopup", &MainMenu::QuitConfirmationPopup);
  Field("TitleText", &MainMenu::TitleText);
  Field("LinkNotice", &MainMenu::LinkNotice);
  Method("OnBackButtonPressed", &MainMenu::OnBackButtonPressed);
  Method("SetQuitPopup", &MainMenu::SetQuitPopup);
  Method("OnMoreGamesButton", &MainMenu::OnMoreGamesButton);
  Method("OnRateUsButton", &MainMenu::OnRateUsButton);
}

GameMode MainMenu::CurrentGameMode() {
  return static_cast<GameMode>(PrefsStore::GetInt(GAME_MODE_KEY, static_cast<int>(GameMode::FREE)));
}
void MainMenu::SetCurrentGameMode(GameMode mode) {
  PrefsStore::SetInt(GAME_MODE_KEY, static_cast<int>(mode));
}

void MainMenu::OnEnable() {
  for (const Menues& entry : AllMenues) {
    engine::GameObject* object = entry.ButtonObject.Get();
    if (!object) continue;
    ModularButton* button = object->GetComponent<ModularButton>();
    // Added only where none is found, so enabling the menu again reuses the same component.
    if (!button) button = &object->AddComponent<ModularButton>();
    button->MyScreen = entry.ScreenObject;
    button->_mainRef = this;
    // Points into AllMenues itself, so growing or replacing that list while the menu is enabled
    // would leave the buttons with dangling pointers. The next enabling sets them afresh.
    button->CurrentMenu = &entry;
    button->Mode = entry.Mode;
  }
  // Designers bind the back button in the editor; a scene file carries no such binding, so it is
  // made here, once for the menu's lifetime.
  if (!backBound && BackButton) {
    // OnEnable runs on every enabling, and a second listener would run the back action twice per
    // click. While BackButton is unset the flag stays false, so a later enabling tries again.
    BackButton->onClick.AddListener([this] { OnBackButtonPressed(); });
    backBound = true;
  }
  escape = engine::BackKey::Get().Take([this] {
    // The popup's state is read at each press, so one closed through SetQuitPopup opens again on
    // the very next press.
    if (engine::GameObject* popup = QuitConfirmationPopup.Get()) popup->SetActive(!popup->ActiveSelf());
  });
}

void MainMenu::OnDisable() { escape.Reset(); }

void MainMenu::SetQuitPopup(bool shown) {
  if (engine::GameObject* popup = QuitConfirmationPopup.Get()) popup->SetActive(shown);
}

void MainMenu::SetBackAction(engine::GameObject& backObject) {
  backActionObject = &backObject;
  if (BackButton) BackButton->Owner().SetActive(true);
  if (MainMenuScreen) MainMenuScreen->SetActive(false);
  std::string title = backObject.Name();
  // toupper is undefined for negative values, which a plain char can hold, hence the cast to
  // unsigned char first. "Garage" becomes "GARAGE".
  for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  SetTitle(title);
}

void MainMenu::OnBackButtonPressed() {
  if (engine::GameObject* screen = backActionObject.Get()) screen->SetActive(false);
  if (BackButton) BackButton->Owner().SetActive(false);
  if (MainMenuScreen) MainMenuScreen->SetActive(true);
  // Forgets the closed screen, so a further call hides nothing and just restores the home state.
  backActionObject = nullptr;
  SetTitle("HOME");
}

void MainMenu::SetTitle(const std::string& title) {
  if (!TitleText) return;
  TitleText->SetText(title);
  if (engine::Tween* tween = TitleText->GetComponent<engine::Tween>()) {
    tween->Recreate();
    tween->Play();
  }
}

void MainMenu::OnModeSelected(GameMode mode) {
  // Stored before the load is requested, so that whatever the load runs already reads the new mode
  // from CurrentGameMode.
  SetCurrentGameMode(mode);
  if (LevelLoader::Manager) LevelLoader::Manager->LoadLevel("Game");
}

std::string MainMenu::StorePage() { return "market://details?id=" + engine::Application::Identifier(); }

void MainMenu::OnMoreGamesButton() {
  OpenOrSay(MoreGamesURL.empty() ? StorePage() : MoreGamesURL,
            "More games are in the app store, which this device does not have.");
}

void MainMenu::OnRateUsButton() {
  OpenOrSay(StorePage(), "Rating needs the app store, which this device does not have.");
}

// A button that does nothing looks broken; the player is told why instead.
void MainMenu::OpenOrSay(const std::string& url, const std::string& storeMessage) {
  if (engine::Application::OpenURL(url)) return;
  // The address decides the wording: a failed store page gives the caller's message, while a
  // failed web address in MoreGamesURL is named in the text.
  if (Notice* notice = LinkNotice.Get())
    notice->Show(url.starts_with("market://") ? storeMessage : "This device cannot open " + url);
}

}  // namespace game
