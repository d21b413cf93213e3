/*
 * Writes one currency's balance into the Text component on the same object, first at Start and
 * then on each currency-change event.
 */
#include "game/persistence/CurrencyText.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/Text.hpp"
#include "game/persistence/CurrencyManagement.hpp"

namespace game {

ENGINE_COMPONENT(CurrencyText) { Field("CurrenyType", &CurrencyText::CurrenyType); }

void CurrencyText::OnEnable() {
  _text = GetComponent<engine::Text>();
  if (!_text) {
    engine::Log::Error("Text component is null on " + Owner().Name());
    return;
  }
  // OnEnable runs on every activation. Without the zero check a second one would add another
  // listener and overwrite the first token, leaving that listener unremovable.
  if (subscription == 0) subscription = CurrencyManagement::OnCurrencyChange().Add([this] { UpdateUI(); });
}

void CurrencyText::Start() { UpdateUI(); }

void CurrencyText::OnDestroy() {
  if (subscription != 0) CurrencyManagement::OnCurrencyChange().Remove(subscription);
  subscription = 0;
}

void CurrencyText::UpdateUI() {
  if (engine::Text* text = _text.Get()) text->SetText(std::to_string(CurrencyManagement::Get(CurrenyType)));
}

}  // namespace game
