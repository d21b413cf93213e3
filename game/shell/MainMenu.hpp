#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "game/shell/GameMode.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class Notice;

/// The main menu: turns the designer's list of entries into working buttons (open a screen, rate
/// the app, more games, store a mode and play), keeps the back button and the title in step with
/// the open screen, and lets Escape (the phone's back key) toggle the quit confirmation popup.
/// Sits on an object that stays active while screens are open.
class MainMenu : public engine::Component {
 public:
  enum class ButtonActions { OpenScreen = 0, RateUs = 1, MoreGames = 2, SelectModeAndPlay = 3 };

  /// One entry of the designer's list.
  struct Menues {
    std::string id = "Element 0";  // label in the designer's list; never read during play
    ButtonActions CurrentAction = ButtonActions::OpenScreen;
    engine::Ref<engine::GameObject> ButtonObject;
    engine::Ref<engine::GameObject> ScreenObject;  // OpenScreen only
    GameMode Mode = GameMode::FREE;                // SelectModeAndPlay only
  };

  /// Preference key of the stored game mode.
  static constexpr const char* GAME_MODE_KEY = "jdklasjdaw";

  std::vector<Menues> AllMenues;
  /// Empty: the more-games entry opens the app's own store page.
  std::string MoreGamesURL;
  engine::Ref<engine::Button> BackButton;
  engine::Ref<engine::GameObject> MainMenuScreen;
  engine::Ref<engine::GameObject> QuitConfirmationPopup;
  /// Its object may carry a Tween, replayed on every title change.
  engine::Ref<engine::Text> TitleText;
  /// Says so when Rate Us or More Games cannot open their address here (no store on a desktop).
  engine::Ref<Notice> LinkNotice;

  /// The stored mode; FREE when none is stored.
  static GameMode CurrentGameMode();
  static void SetCurrentGameMode(GameMode mode);

  /// Makes `backObject` the screen the back button closes and shows its name, in capitals, as title.
  void SetBackAction(engine::GameObject& backObject);
  void OnBackButtonPressed();
  /// Shows or hides the quit confirmation popup (its own buttons and a menu button use this).
  void SetQuitPopup(bool shown);
  void OnModeSelected(GameMode mode);
  void OnMoreGamesButton();
  void OnRateUsButton();
  /// The app's own store page: "market://details?id=" and the package identifier.
  static std::string StorePage();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetTitle(const std::string& title);
  void OpenOrSay(const std::string& url, const std::string& storeMessage);
  engine::Ref<engine::GameObject> backActionObject;
  bool backBound = false;
  engine::Subscription escape;  // Escape toggles the quit popup while the menu is enabled
};

}  // namespace game
