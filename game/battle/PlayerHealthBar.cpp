/*
 * Turns a health value into the bar's fill, colour and label, each time the character calls Show.
 */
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
  Field("FullColor", &PlayerHealthBar::FullColor);
  Field("LowColor", &PlayerHealthBar::LowColor);
}

void PlayerHealthBar::Show(int health, int fullHealth) {
  // The casts matter, as whole-number division would give 0 for 25 of 100. The share here is 0.25,
  // so the colour is a quarter FullColor and three quarters LowColor.
  const float share =
      fullHealth > 0 ? std::clamp(static_cast<float>(health) / static_cast<float>(fullHealth), 0.0f, 1.0f)
                     : 0;
  if (engine::Image* fill = Fill.Get()) {
    fill->fillAmount = share;
    const auto mix = [share](float low, float full) { return low * (1 - share) + full * share; };
    fill->color = {mix(LowColor.r, FullColor.r), mix(LowColor.g, FullColor.g), mix(LowColor.b, FullColor.b),
                   mix(LowColor.a, FullColor.a)};
  }
  // The label shows the numbers as passed, without the clamp.
  if (engine::Text* label = HealthText.Get())
    label->text = std::to_string(health) + "/" + std::to_string(fullHealth);
}

}  // namespace game
