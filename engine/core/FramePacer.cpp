#include "engine/core/FramePacer.hpp"

namespace engine {

void FramePacer::SetDisplay(double refreshHz, bool vsync) {
  refreshHz_ = refreshHz > 0 ? refreshHz : 60;
  vsync_ = vsync;
  vsyncIgnored_ = false;
  windowFrames_ = -1;
}

double FramePacer::Period(int targetFps) const {
  if (targetFps > 0) return 1.0 / targetFps;
  return SleepsToDisplay() ? DisplayPeriod() : 0;
}

double FramePacer::BeginFrame(int targetFps) {
  const double start = clock_.Now();
  if (!started_) {
    started_ = true;
    due_ = begun_ = start;
    lastWait_ = 0;
    return 0;
  }
  const double period = Period(targetFps);
  const double due = due_ + period;
  double now = start;
  while (now < due) {
    if (due - now > kSpinSeconds)
      clock_.Sleep(due - now - kSpinSeconds);
    else
      clock_.Yield();
    now = clock_.Now();
  }
  lastWait_ = now - start;
  // Under vsync the swap sets the pace, and the next sleep (should vsync turn out ignored) counts
  // from this frame.
  due_ = period > 0 && now - due <= kLateSeconds ? due : now;
  if (targetFps <= 0 && !SleepsToDisplay())
    JudgeVsync(now);
  else
    windowFrames_ = -1;
  const double elapsed = now - begun_;
  begun_ = now;
  return elapsed;
}

// Vsync lets no run of frames through faster than the refresh, give or take the few frames a
// driver queues; a window of frames at three quarters of that pace or faster means the swap does
// not wait, so the pacer sleeps from then on.
void FramePacer::JudgeVsync(double now) {
  if (windowFrames_ < 0) {
    windowStart_ = now;
    windowFrames_ = 0;
    return;
  }
  if (++windowFrames_ < kVsyncWindowFrames) return;
  if (now - windowStart_ < 0.75 * kVsyncWindowFrames * DisplayPeriod()) vsyncIgnored_ = true;
  windowStart_ = now;
  windowFrames_ = 0;
}

}  // namespace engine
