#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/scene/EventList.hpp"

namespace engine {
class Button;
}

namespace game {

/// The consent popup for the terms of use and the privacy policy: shown, with the main menu and
/// the top bar hidden, on every opening of the menu scene until the player accepts once.
class PoliciesManager : public engine::Component {
 public:
  /// Preference key of the stored acceptance.
  static constexpr const char* ACCEPTED_KEY = "sfa23fas";

  engine::Ref<engine::GameObject> Popup;
  engine::Ref<engine::GameObject> QuitConfirmationPopup;
  engine::Ref<engine::GameObject> MainMenuScreen;
  engine::Ref<engine::GameObject> TopNavBar;
  std::string TermsLink = "#";
  std::string PolicyLink = "#";
  engine::Ref<engine::Button> ViewTermsButton;
  engine::Ref<engine::Button> ViewPolicyButton;
  engine::Ref<engine::Button> AcceptButton;
  engine::Ref<engine::Button> QuitButton;
  engine::EventList OnAccepted;

  /// True once the player has accepted (on any earlier run).
  static bool Accepted();
  /// Hides the popup, then shows it again exactly when acceptance is not stored.
  void Refresh();
  /// Shows the popup and hides the menu and the top bar while acceptance is not stored; hides
  /// the popup otherwise.
  void SetUI();

  void OnEnable() override;
  void Start() override;

 private:
  void OpenLink(const std::string& link);
  void OnAccept();
  bool bound_ = false;
};

}  // namespace game
