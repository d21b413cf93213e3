/*
 * Sets when a suspended routine may resume: both waits require a later frame, WaitSeconds also a
 * game time.
 */
#include "engine/core/Routine.hpp"

#include "engine/core/Engine.hpp"

namespace engine {

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  const Engine& e = Engine::Current();
  h.promise().wakeFrame = e.FrameCount() + 1;
  h.promise().wakeTime = e.GameTime() + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wakeFrame = Engine::Current().FrameCount() + 1;
  // Clears the time an earlier WaitSeconds left.
  h.promise().wakeTime = 0;
}

}  // namespace engine
