#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class LensFlare;
}

namespace game {

/// Pulses the lens flare on its object: brightness moves linearly up and down between two
/// limits (a triangle wave), starting upwards from the flare's designed brightness.
class IndicatorController : public engine::Component {
 public:
  float pingPongSpeed = 1;  // brightness per second
  float minBrightness = 0.2f;
  float maxBrightness = 1;
  engine::Ref<engine::LensFlare> flare;
  float targetBrightness = 0;
  bool increasingBrightness = true;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
