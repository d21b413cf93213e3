#pragma once
#include <cstdint>

#include "backends/headless/RecordingAudioDevice.hpp"
#include "engine/core/Engine.hpp"

namespace engine {

/// Drives an engine without a window: every frame lasts exactly `frameSeconds` of real time,
/// so runs are reproducible. While it lives, the engine's sounds go to its recording device.
/// It must not outlive the engine.
class HeadlessRunner {
 public:
  explicit HeadlessRunner(Engine& engine, float frameSeconds = 1.0f / 60.0f);
  /// Takes its recording device out of the engine again (unless another was installed since).
  ~HeadlessRunner();
  HeadlessRunner(const HeadlessRunner&) = delete;
  HeadlessRunner& operator=(const HeadlessRunner&) = delete;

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
  /// The sound output installed in the engine; it keeps the plays only when asked (keepPlays).
  RecordingAudioDevice& Recorder() { return recorder_; }

 private:
  Engine& engine_;
  float frameSeconds_;
  RecordingAudioDevice recorder_;
};

}  // namespace engine
