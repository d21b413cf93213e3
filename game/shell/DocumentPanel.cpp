/*
 * Fills a panel from a text asset. Show sets the texts and activates the object, whose OnEnable
 * takes the back key; Close deactivates it, and OnDisable gives the key up.
 */
#include "game/shell/DocumentPanel.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/input/BackKey.hpp"
#include "engine/scene/TextAsset.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"

namespace game {

ENGINE_COMPONENT(DocumentPanel) {
  Field("Title", &DocumentPanel::Title);
  Field("Body", &DocumentPanel::Body);
  Field("Scroll", &DocumentPanel::Scroll);
  Field("CloseButton", &DocumentPanel::CloseButton);
  Method("Close", &DocumentPanel::Close);
}

void DocumentPanel::OnEnable() {
  // The open panel is the top layer: Escape closes it before the quit popup under it toggles.
  backKey = engine::BackKey::Get().Take([this] { Close(); });
  // The click listener stays while the panel is hidden, so `bound` keeps a reopening from adding
  // another.
  if (bound || !CloseButton) return;
  bound = true;
  CloseButton->onClick.AddListener([this] { Close(); });
}

void DocumentPanel::OnDisable() { backKey.Reset(); }

void DocumentPanel::Show(const engine::TextAsset& document) {
  const std::string& text = document.text;
  const size_t end = text.find('\n');
  // For "Terms\n\nText" `end` is 5 and `body` moves on to 7, past both line breaks. Without a line
  // break everything is title and the body is empty.
  size_t body = end == std::string::npos ? text.size() : end;
  while (body < text.size() && text[body] == '\n') ++body;
  if (Title) Title->SetText(text.substr(0, end));
  if (Body) Body->SetText(text.substr(body));
  Owner().SetActive(true);
  if (Scroll) Scroll->SetOffset(0);
}

void DocumentPanel::Close() { Owner().SetActive(false); }

}  // namespace game
