#pragma once
// A test world with the audio system's recording device at hand and clips of known length.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/scene/AssetDatabase.hpp"
#include "tests/support/World.hpp"

namespace test {

/// A mono clip of `seconds` at `rate` Hz (a quiet square wave, so the samples are not all zero).
inline std::shared_ptr<engine::AudioClip> MakeClip(const std::string& name, double seconds,
                                                   int rate = 44100) {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = name;
  clip->sampleRate = rate;
  clip->channels = 1;
  clip->samples.resize(static_cast<size_t>(std::lround(seconds * rate)));
  for (size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = (i / 50) % 2 ? 1000 : -1000;
  return clip;
}

class AudioWorld : public ::testing::Test {
 protected:
  /// Makes `clip` the asset at "sounds/<clip name>.wav" for scene files.
  void Provide(const std::shared_ptr<engine::AudioClip>& clip) {
    engine::Assets().Put(typeid(engine::AudioClip), "sounds/" + clip->name + ".wav", clip);
  }
  engine::AudioSystem& Audio() { return engine::AudioSystem::Get(); }
  engine::RecordingAudioDevice& Recorder() { return world.Recorder(); }
  /// An object with one source playing `clip` (not on awake unless asked).
  engine::AudioSource& MakeSource(const std::string& name, std::shared_ptr<engine::AudioClip> clip, bool loop,
                                  engine::Transform* parent = nullptr) {
    engine::GameObject& o = world.Engine().CreateObject(name, parent);
    o.SetActive(false);
    auto& s = o.AddComponent<engine::AudioSource>();
    s.clip = std::move(clip);
    s.loop = loop;
    s.playOnAwake = false;
    o.SetActive(true);
    return s;
  }

  World world;
  std::shared_ptr<engine::AudioClip> beep = MakeClip("beep", 0.25);
};

}  // namespace test
