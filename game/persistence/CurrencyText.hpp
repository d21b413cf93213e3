#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "game/persistence/Currencies.hpp"

namespace engine {
class Text;
}

namespace game {

/// A label showing one currency's balance. It follows every change, also while hidden, and
/// stops listening when destroyed.
class CurrencyText : public engine::Component {
 protected:
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void UpdateUI();
  Currencies CurrenyType = Currencies::Money;
  engine::Ref<engine::Text> _text;
  engine::Event<>::Token subscription = 0;  // 0 while not subscribed
  friend struct GhTypeOf_CurrencyText;
};

}  // namespace game
