#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/scene/EventList.hpp"

namespace engine {
class Button;
struct TextAsset;
}  // namespace engine

namespace game {

class DocumentPanel;

/// The consent popup for the terms of use and the privacy policy: shown, with the main menu and
/// the top bar hidden, on every opening of the menu scene until the player accepts once. Its two
/// links show the documents shipped with the game in the document panel, or open their web
/// addresses where those are real and the platform can open them.
class PoliciesManager : public engine::Component {
 public:
  /// Preference key of the stored acceptance.
  static constexpr const char* ACCEPTED_KEY = "sfa23fas";

  engine::Ref<engine::GameObject> Popup;
  engine::Ref<engine::GameObject> QuitConfirmationPopup;
  engine::Ref<engine::GameObject> MainMenuScreen;
  engine::Ref<engine::GameObject> TopNavBar;
  /// Web addresses of the documents, opened instead of the panel where the platform can ("#": none).
  std::string TermsLink = "#";
  std::string PolicyLink = "#";
  /// The documents as shipped ("docs/terms.txt"); their first line is the title.
  std::shared_ptr<engine::TextAsset> TermsDocument;
  std::shared_ptr<engine::TextAsset> PolicyDocument;
  engine::Ref<DocumentPanel> Documents;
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
  /// Shows the terms of use (the consent popup's link and the settings screen use these).
  void ViewTerms();
  void ViewPolicy();

 protected:
  void OnEnable() override;
  void Start() override;

 private:
  void OpenLink(const std::string& link, const std::shared_ptr<engine::TextAsset>& document);
  void OnAccept();
  bool bound = false;
};

}  // namespace game
