/*
 * Steps a brightness value by pingPongSpeed times the frame time, turns it round at either limit
 * and writes it to the flare. Start must find the flare first, since the designed brightness is
 * where the stepping begins.
 */
#include "game/battle/IndicatorController.hpp"

#include "engine/core/Engine.hpp"
#include "engine/render/LensFlare.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace game {

ENGINE_COMPONENT(IndicatorController) {
  Field("pingPongSpeed", &IndicatorController::pingPongSpeed);
  Field("minBrightness", &IndicatorController::minBrightness);
  Field("maxBrightness", &IndicatorController::maxBrightness)
      .Rule([](const IndicatorController& c) { return c.maxBrightness >= c.minBrightness; },
            "must not be below minBrightness");
}

void IndicatorController::Start() {
  flare = GetComponent<engine::LensFlare>();
  if (!flare) {
    // With no flare there is nothing to pulse, so the component switches itself off.
    SetEnabled(false);
    return;
  }
  targetBrightness = flare->brightness;
}

void IndicatorController::Update() {
  engine::LensFlare* f = flare.Get();
  if (!f) return;
  const float d = pingPongSpeed * engine::Time::DeltaTime();
  if (increasingBrightness) {
    targetBrightness += d;
    // At speed 1 and a frame of 0.1 seconds, 0.95 becomes 1.05, is put back to 1, and falls to 0.9
    // in the next frame.
    if (targetBrightness >= maxBrightness) {
      targetBrightness = maxBrightness;
      increasingBrightness = false;
    }
  } else {
    targetBrightness -= d;
    if (targetBrightness <= minBrightness) {
      targetBrightness = minBrightness;
      increasingBrightness = true;
    }
  }
  f->brightness = targetBrightness;
}

}  // namespace game
