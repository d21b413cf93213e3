/*
 * Keeps the menu behind a consent popup until acceptance is in the preference store. Start,
 * Refresh and the accept button all go through SetUI, which decides from the stored flag alone.
 * The two document links share OpenLink, which tries the web address before the document panel.
 */
#include "game/shell/PoliciesManager.hpp"

#include "engine/core/Application.hpp"
#include "engine/scene/TextAsset.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/Button.hpp"
#include "game/persistence/PrefsStore.hpp"
#include "game/shell/DocumentPanel.hpp"

namespace game {

ENGINE_COMPONENT(PoliciesManager) {
  Field("Popup", &PoliciesManager::Popup);
  Field("QuitConfirmationPopup", &PoliciesManager::QuitConfirmationPopup);
  Field("MainMenuScreen", &PoliciesManager::MainMenuScreen);
  Field("TopNavBar", &PoliciesManager::TopNavBar);
  Field("TermsLink", &PoliciesManager::TermsLink);
  Field("PolicyLink", &PoliciesManager::PolicyLink);
  // Without its shipped copy a link shows nothing where no browser opens the address.
  Field("TermsDocument", &PoliciesManager::TermsDocument)
      .Rule([](const PoliciesManager& p) { return p.TermsDocument != nullptr; }, "must name a text asset");
  Field("PolicyDocument", &PoliciesManager::PolicyDocument)
      .Rule([](const PoliciesManager& p) { return p.PolicyDocument != nullptr; }, "must name a text asset");
  Field("Documents", &PoliciesManager::Documents);
  Field("ViewTermsButton", &PoliciesManager::ViewTermsButton);
  Field("ViewPolicyButton", &PoliciesManager::ViewPolicyButton);
  Field("AcceptButton", &PoliciesManager::AcceptButton);
  Field("QuitButton", &PoliciesManager::QuitButton);
  Field("OnAccepted", &PoliciesManager::OnAccepted);
  Method("Refresh", &PoliciesManager::Refresh);
  Method("ViewTerms", &PoliciesManager::ViewTerms);
  Method("ViewPolicy", &PoliciesManager::ViewPolicy);
}

namespace {
// Does nothing for an unset reference, so a scene may leave out some of these objects.
void Show(engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

// A missing record counts as not accepted, so a first run shows the popup.
bool PoliciesManager::Accepted() { return PrefsStore::GetBool(ACCEPTED_KEY, false); }

void PoliciesManager::OnEnable() {
  if (bound) return;
  // Later enablings add no second set of listeners. A button assigned after the first enabling is
  // therefore not bound.
  bound = true;
  if (ViewTermsButton) ViewTermsButton->onClick.AddListener([this] { ViewTerms(); });
  if (ViewPolicyButton) ViewPolicyButton->onClick.AddListener([this] { ViewPolicy(); });
  if (QuitButton) QuitButton->onClick.AddListener([this] { Show(QuitConfirmationPopup, true); });
  if (AcceptButton) AcceptButton->onClick.AddListener([this] { OnAccept(); });
}

void PoliciesManager::Start() { SetUI(); }

void PoliciesManager::SetUI() {
  if (Accepted()) {
    // Leaves the menu and the top bar as they are, so a Refresh after acceptance does not bring up
    // the main menu over another screen.
    Show(Popup, false);
    return;
  }
  Show(Popup, true);
  Show(MainMenuScreen, false);
  Show(TopNavBar, false);
}

void PoliciesManager::Refresh() {
  Show(Popup, false);
  SetUI();
}

void PoliciesManager::ViewTerms() { OpenLink(TermsLink, TermsDocument); }
void PoliciesManager::ViewPolicy() { OpenLink(PolicyLink, PolicyDocument); }

// The shipped copy is the fallback everywhere, so that a player is never asked to accept a
// document they cannot read.
void PoliciesManager::OpenLink(const std::string& link, const std::shared_ptr<engine::TextAsset>& document) {
  // Both calls must succeed to stop here: an address that is refused, or that fails to open, falls
  // through to the panel.
  if (engine::Application::CanOpenURL(link) && engine::Application::OpenURL(link)) return;
  if (DocumentPanel* panel = Documents.Get(); panel && document) panel->Show(*document);
}

void PoliciesManager::OnAccept() {
  // Must come before SetUI, which reads the flag back through Accepted; the other way round it
  // would show the popup again and hide the menu.
  PrefsStore::SetBool(ACCEPTED_KEY, true);
  SetUI();
  OnAccepted.Invoke();
  // SetUI does not bring these two back once acceptance is stored, so it is done here, after
  // OnAccepted has been invoked.
  Show(MainMenuScreen, true);
  Show(TopNavBar, true);
}

}  // namespace game
