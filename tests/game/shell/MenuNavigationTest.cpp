// Finding one's way through the main menu: screens, back, title, quit popup, links and modes.
#include "engine/core/Application.hpp"
#include "engine/input/Input.hpp"
#include "game/shell/LevelLoader.hpp"
#include "game/shell/MainMenu.hpp"
#include "game/shell/ModularButton.hpp"
#include "tests/game/shell/MenuFixture.hpp"

namespace {

class MenuNavigation : public menu::MenuScene {
 protected:
  // Each test starts at the home screen, with consent stored and the splash over.
  void SetUp() override { OpenAsReturningPlayer(); }
  game::MainMenu& Menu() { return world.Get<game::MainMenu>("MainMenu"); }
  std::string Title() { return Menu().TitleText->text; }
};

// Each pass ends back at home, which is the state the next entry starts from, so a screen that
// fails to close also shows up in later passes.
TEST_F(MenuNavigation, EveryScreenEntryOpensItsScreenAndBackReturnsHome) {
  const std::pair<const char*, const char*> entries[] = {{"PlayButton", "Missions"},
                                                         {"GarageButton", "Garage"},
                                                         {"CustomizeButton", "Customization"},
                                                         {"SettingsButton", "Settings"}};
  EXPECT_FALSE(Shown("BackButton"));
  for (const auto& [button, screen] : entries) {
    SCOPED_TRACE(button);
    Click(button);
    EXPECT_TRUE(Shown(screen));
    EXPECT_FALSE(Shown("MainMenuScreen"));
    EXPECT_TRUE(Shown("BackButton"));
    std::string upper = screen;
    // The title is expected to be the screen's name in capitals, "Garage" giving "GARAGE". The
    // inner cast is needed because toupper is undefined for negative char values.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(Title(), upper);
    Click("BackButton");
    EXPECT_FALSE(Shown(screen));
    EXPECT_TRUE(Shown("MainMenuScreen"));
    EXPECT_FALSE(Shown("BackButton"));
    EXPECT_EQ(Title(), "HOME");
  }
}

// The popup lies over the open screen and does not count as navigation, so the title stays as it
// was.
TEST_F(MenuNavigation, EscapeTogglesTheQuitPopupAndLeavesTheOpenScreenOpen) {
  Click("SettingsButton");
  PressEscape();
  EXPECT_TRUE(Shown("QuitPopup"));
  EXPECT_TRUE(Shown("Settings"));
  PressEscape();
  EXPECT_FALSE(Shown("QuitPopup"));
  EXPECT_TRUE(Shown("Settings"));
  EXPECT_EQ(Title(), "SETTINGS");
}

TEST_F(MenuNavigation, TheQuitPopupIsReachableByTouchAndItsQuitButtonQuits) {
  Click("ExitButton");
  EXPECT_TRUE(Shown("QuitPopup"));
  Click("NoButton");
  EXPECT_FALSE(Shown("QuitPopup"));
  // Checked between the two visits, so that the request seen at the end can only come from the yes
  // button.
  EXPECT_FALSE(world.Platform().QuitRequested());
  Click("ExitButton");
  Click("YesButton");
  EXPECT_TRUE(world.Platform().QuitRequested());
}

TEST_F(MenuNavigation, RateUsAndMoreGamesOpenTheStorePageOrTheDesignersAddress) {
  const std::string store = "market://details?id=" + engine::Application::Identifier();
  Click("RateUsButton");
  Click("MoreGamesButton");  // no address set: the store page
  Menu().MoreGamesURL = "https://gatehold.example/games";
  Click("MoreGamesButton");
  // One list checks all three clicks: each must hand over exactly one address, in the order of the
  // clicks.
  EXPECT_EQ(world.Platform().openedUrls,
            (std::vector<std::string>{store, store, "https://gatehold.example/games"}));
}

TEST_F(MenuNavigation, AModeEntryStoresItsModeBeforeLoadingTheGame) {
  // An existing entry is rewritten in place, so its button keeps its spot in the menu but gets a
  // new action.
  game::MainMenu::Menues& entry = Menu().AllMenues[1];
  entry.CurrentAction = game::MainMenu::ButtonActions::SelectModeAndPlay;
  entry.Mode = game::GameMode::MULTIPLAYER;
  Menu().SetEnabled(false);  // the entries are set up again at the next enabling
  Menu().SetEnabled(true);
  int modeAtLoad = -1;
  engine::GameObject& loaderBody = *game::LevelLoader::Manager->loaderBody;
  Click(entry.ButtonObject->Name());
  // Read straight after the click, before the wait for the scene, so the mode must be stored by
  // the time the load is under way. A missing key would read as -1.
  modeAtLoad = game::PrefsStore::GetInt(game::MainMenu::GAME_MODE_KEY, -1);
  EXPECT_TRUE(loaderBody.ActiveSelf()) << "the loader took the request in the click's frame";
  EXPECT_EQ(modeAtLoad, static_cast<int>(game::GameMode::MULTIPLAYER));
  EXPECT_EQ(game::MainMenu::CurrentGameMode(), game::GameMode::MULTIPLAYER);
  ASSERT_TRUE(StepUntil([&] { return world.Engine().ActiveScene().Name() == "Game"; }));
}

TEST_F(MenuNavigation, AnEntryWithoutAModularButtonGetsOneAndBackWithNothingOpenStillGoesHome) {
  engine::GameObject& plain = world.Engine().CreateObject("PlainEntry");
  // The object is created bare, so the button component found after enabling the menu again must
  // have been added by the menu's own set-up.
  Menu().AllMenues.push_back(
      {"[PlainEntry]", game::MainMenu::ButtonActions::RateUs, &plain, nullptr, game::GameMode::FREE});
  Menu().SetEnabled(false);
  Menu().SetEnabled(true);
  EXPECT_NE(plain.GetComponent<game::ModularButton>(), nullptr);
  // Called directly because the back button is hidden at home and a player could not press it
  // there.
  Menu().OnBackButtonPressed();
  EXPECT_TRUE(Shown("MainMenuScreen"));
  EXPECT_EQ(Title(), "HOME");
}

}  // namespace
