// Feeds arbitrary bytes to the WAV reader: it must either refuse them with a WavError or return a
// clip that survives a write and a second read unchanged.
#include <cstdlib>

#include "engine/audio/AudioClip.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::AudioClip clip;
  try {
    clip = engine::LoadWavFromMemory({data, size}, "fuzz.wav");
  } catch (const engine::WavError&) {
    return 0;
  }
  if (clip.channels < 1 || clip.channels > 2 ||
      clip.samples.size() % static_cast<std::size_t>(clip.channels)) {
    std::abort();
  }
  const engine::AudioClip again = engine::LoadWavFromMemory(engine::EncodeWav(clip), "again.wav");
  if (again.samples != clip.samples || again.sampleRate != clip.sampleRate ||
      again.channels != clip.channels) {
    std::abort();
  }
  return 0;
}
