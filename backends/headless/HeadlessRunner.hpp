#pragma once
#include <cstdint>

#include "engine/core/Engine.hpp"

namespace engine {

/// Drives an engine without a window: every frame lasts exactly `frameSeconds` of real time,
/// so runs are reproducible.
class HeadlessRunner {
 public:
  explicit HeadlessRunner(Engine& engine, float frameSeconds = 1.0f / 60.0f)
      : engine_(engine), frameSeconds_(frameSeconds) {}

  float FrameSeconds() const { return frameSeconds_; }
  void SetFrameSeconds(float s) { frameSeconds_ = s; }
  /// Runs `frames` frames.
  void Step(int frames = 1);
  /// Runs as many frames as `seconds` of real time take (rounded up).
  void StepSeconds(float seconds);
  /// Runs frames until `done()` is true or `maxFrames` ran; true when `done()` became true.
  template <class F>
  bool StepUntil(F done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

 private:
  Engine& engine_;
  float frameSeconds_;
};

}  // namespace engine
