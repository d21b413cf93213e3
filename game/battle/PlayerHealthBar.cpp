#include "game/battle/PlayerHealthBar.hpp"

#include <algorithm>
#include <string>

#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace game {

ENGINE_COMPONENT(PlayerHealthBar) {
  Field("Fill", &PlayerHealthBar::Fill);
  Field("HealthText", &PlayerHealthBar::HealthText);
}

void PlayerHealthBar::Show(int health, int fullHealth) {
  if (engine::Image* fill = Fill.Get())
    fill->fillAmount =
        fullHealth > 0 ? std::clamp(static_cast<float>(health) / static_cast<float>(fullHealth), 0.0f, 1.0f)
                       : 0;
  if (engine::Text* label = HealthText.Get())
    label->text = std::to_string(health) + "/" + std::to_string(fullHealth);
}

}  // namespace game
