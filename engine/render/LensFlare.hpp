#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

/// A glow sprite drawn additively over the scene at its object's projected position, for
/// indicator lights. Its diameter is kScreenFraction of the screen height x brightness; it
/// fades in while its point is in front of the main camera and on screen, and out otherwise.
class LensFlare : public Component {
 public:
  /// Diameter of the glow at brightness 1, as a fraction of the screen height.
  static constexpr float kScreenFraction = 0.2f;

  /// Scales the diameter of the glow (its centre stays at full colour); 0 hides it.
  float brightness = 1;
  /// Colour of the glow's centre; alpha scales how much it adds.
  Color color;
  /// How fast the glow fades in or out, in full fades per second of real time.
  float fadeSpeed = 3;
  /// How far faded in, 0..1; kept by the renderer from frame to frame.
  float shown = 0;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
