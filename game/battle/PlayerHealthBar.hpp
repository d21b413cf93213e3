#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

/// The HUD's health bar of the player's character: a horizontally filled image and a label
/// "health/full". The character shows its health here whenever it changes, so the bar holds the
/// value the next enemy contact takes from.
class PlayerHealthBar : public engine::Component {
 public:
  engine::Ref<engine::Image> Fill;       // filled image; its fill amount is health / full health
  engine::Ref<engine::Text> HealthText;  // optional
  /// The fill's colour at full health, blending to LowColor as the health runs out.
  engine::Color FullColor{0.35f, 0.85f, 0.35f, 1};
  engine::Color LowColor{0.9f, 0.25f, 0.2f, 1};

  /// Shows `health` out of `fullHealth` (both hit points; a full health of 0 shows an empty bar).
  void Show(int health, int fullHealth);
};

}  // namespace game
