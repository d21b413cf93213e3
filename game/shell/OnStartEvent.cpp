/*
 * Starts a routine that picks a delay, waits for it and then invokes the event list. With
 * `RandomDelay` set, `Delay` is ignored.
 */
#include "game/shell/OnStartEvent.hpp"

#include "engine/core/Random.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace game {

ENGINE_COMPONENT(OnStartEvent) {
  Field("RandomDelay", &OnStartEvent::RandomDelay);
  Field("Delay", &OnStartEvent::Delay).Min(0);
  Field("Delays", &OnStartEvent::Delays)
      .Rule(
          [](const OnStartEvent& e) {
            // An empty list passes this rule.
            for (float d : e.Delays)
              if (d < 0) return false;
            return true;
          },
          "delays must not be negative");
  Field("OnStart", &OnStartEvent::OnStart);
}

void OnStartEvent::Start() { StartRoutine(Run()); }

engine::Routine OnStartEvent::Run() {
  float delay = Delay;
  if (RandomDelay) {
    // A random delay needs candidates; without any there is no moment to fire at.
    if (Delays.empty()) co_return;
    // Relies on Range leaving out its upper bound: three delays pass 0 and 3, and the index must
    // be 0, 1 or 2.
    delay = Delays[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(Delays.size())))];
  }
  co_await engine::WaitSeconds(delay);
  OnStart.Invoke();
}

}  // namespace game
