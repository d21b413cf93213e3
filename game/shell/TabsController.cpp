/*
 * Switches between panels by button. Start gives each tab its index and a link back to the strip,
 * so a click goes through Tab::OnClick to SetTab, the same path that opens the first tab. SetTab
 * then shows one panel, hides the others and recolours the buttons.
 */
#include "game/shell/TabsController.hpp"

#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"

namespace game {

ENGINE_RECORD(Tab) {
  Field("tabButton", &Tab::tabButton);
  Field("tabPanel", &Tab::tabPanel);
}
ENGINE_COMPONENT(TabsController) {
  Field("CurrentActive", &TabsController::CurrentActive);
  Field("ActiveOnStart", &TabsController::ActiveOnStart);
  Field("ActiveColor", &TabsController::ActiveColor);
  Field("NormalColor", &TabsController::NormalColor);
  Field("Tabs", &TabsController::Tabs);
  Method("SetTab", &TabsController::SetTab);
}

void Tab::OnClick() {
  if (TabsController* strip = controller.Get()) strip->SetTab(TabIndex);
}

void TabsController::Start() {
  for (size_t i = 0; i < Tabs.size(); ++i) {
    Tabs[i].controller = this;
    Tabs[i].TabIndex = static_cast<int>(i);
    if (engine::Button* button = Tabs[i].tabButton.Get())
      button->onClick.AddListener([this, i] { Tabs[i].OnClick(); });
  }
  SetTab(ActiveOnStart);
}

namespace {
void Colour(const Tab& tab, const engine::Color& color) {
  if (engine::Button* button = tab.tabButton.Get())
    if (engine::Image* image = button->GetComponent<engine::Image>()) image->color = color;
}
}  // namespace

void TabsController::SetTab(int index) {
  // With three tabs, -1 and 3 are ignored and the current tab stays.
  if (index < 0 || index >= static_cast<int>(Tabs.size())) return;
  CurrentActive = index;
  Tab& chosen = Tabs[static_cast<size_t>(index)];
  // CurrentActive is already updated when this returns. A tab without a panel never returns here,
  // so its buttons are recoloured on every call.
  if (chosen.tabPanel && chosen.tabPanel->ActiveSelf()) return;
  if (chosen.tabPanel) chosen.tabPanel->SetActive(true);
  Colour(chosen, ActiveColor);
  for (Tab& other : Tabs) {
    if (&other == &chosen) continue;
    // Each tab needs its own panel: one shared with the chosen tab would be hidden again here.
    if (other.tabPanel) other.tabPanel->SetActive(false);
    Colour(other, NormalColor);
  }
}

}  // namespace game
