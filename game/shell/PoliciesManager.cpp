#include "game/shell/PoliciesManager.hpp"

#include "engine/core/Application.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/Button.hpp"
#include "game/persistence/PrefsStore.hpp"

namespace game {

ENGINE_COMPONENT(PoliciesManager) {
  Field("Popup", &PoliciesManager::Popup);
  Field("QuitConfirmationPopup", &PoliciesManager::QuitConfirmationPopup);
  Field("MainMenuScreen", &PoliciesManager::MainMenuScreen);
  Field("TopNavBar", &PoliciesManager::TopNavBar);
  Field("TermsLink", &PoliciesManager::TermsLink);
  Field("PolicyLink", &PoliciesManager::PolicyLink);
  Field("ViewTermsButton", &PoliciesManager::ViewTermsButton);
  Field("ViewPolicyButton", &PoliciesManager::ViewPolicyButton);
  Field("AcceptButton", &PoliciesManager::AcceptButton);
  Field("QuitButton", &PoliciesManager::QuitButton);
  Field("OnAccepted", &PoliciesManager::OnAccepted);
  Method("Refresh", &PoliciesManager::Refresh);
}

namespace {
void Show(engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

bool PoliciesManager::Accepted() { return PrefsStore::GetBool(ACCEPTED_KEY, false); }

void PoliciesManager::OnEnable() {
  if (bound_) return;
  bound_ = true;
  if (ViewTermsButton) ViewTermsButton->onClick.AddListener([this] { OpenLink(TermsLink); });
  if (ViewPolicyButton) ViewPolicyButton->onClick.AddListener([this] { OpenLink(PolicyLink); });
  if (QuitButton) QuitButton->onClick.AddListener([this] { Show(QuitConfirmationPopup, true); });
  if (AcceptButton) AcceptButton->onClick.AddListener([this] { OnAccept(); });
}

void PoliciesManager::Start() { SetUI(); }

void PoliciesManager::SetUI() {
  if (Accepted()) {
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

void PoliciesManager::OpenLink(const std::string& link) { engine::Application::OpenURL(link); }

void PoliciesManager::OnAccept() {
  PrefsStore::SetBool(ACCEPTED_KEY, true);
  SetUI();
  OnAccepted.Invoke();
  Show(MainMenuScreen, true);
  Show(TopNavBar, true);
}

}  // namespace game
