#include "backends/headless/HeadlessRunner.hpp"

#include <cmath>

#include "engine/audio/AudioSystem.hpp"

namespace engine {

HeadlessRunner::HeadlessRunner(Engine& engine, float frameSeconds)
    : engine_(engine), frameSeconds_(frameSeconds) {
  engine_.System<AudioSystem>().SetDevice(&recorder_);
}

HeadlessRunner::~HeadlessRunner() {
  AudioSystem& audio = engine_.System<AudioSystem>();
  if (&audio.Device() == &recorder_) audio.SetDevice(nullptr);
}

void HeadlessRunner::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine_.Tick(frameSeconds_);
}

void HeadlessRunner::StepSeconds(float seconds) {
  // The small slack keeps 1 s at 1/60 s per frame at 60 frames despite rounding.
  Step(static_cast<int>(std::ceil(seconds / frameSeconds_ - 1e-4f)));
}

}  // namespace engine
