// sfxgen: synthesises the game's sound effects and music loops into WAV files.
// Usage: sfxgen SOUND_FOLDER LOOP_FOLDER: the effects go to SOUND_FOLDER, the music loops to
// LOOP_FOLDER (the build encodes them as Ogg Vorbis into SOUND_FOLDER). Prints one line per sound (length,
// peak and RMS level) and fails, naming the sound, when a result is not fit to ship: off its target peak,
// clicking at its ends, or a loop whose seam jumps.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "tools/sfxgen/Sounds.hpp"

namespace {

constexpr float kPeakDb = -3;

double Db(double level) { return 20 * std::log10(std::max(level, 1e-9)); }

// The reason `clip` is not fit to ship, or empty.
std::string Fault(const engine::AudioClip& clip, bool loop) {
  const std::size_t frames = clip.FrameCount();
  const auto channels = static_cast<std::size_t>(clip.channels);
  if (frames < 2) return "has no samples";
  int peak = 0;
  for (std::int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  if (std::fabs(Db(peak / 32767.0) - kPeakDb) > 0.1)
    return "peak is " + std::to_string(Db(peak / 32767.0)) + " dBFS";
  for (std::size_t c = 0; c < channels; ++c) {
    const auto at = [&](std::size_t f) { return static_cast<int>(clip.samples[f * channels + c]); };
    if (!loop) {
      if (at(0) != 0 || at(frames - 1) != 0) return "does not start and end at silence";
      continue;
    }
    // A seamless loop steps from its last frame to its first no further than between any two
    // neighbouring frames inside it.
    int largestStep = 0;
    for (std::size_t f = 1; f < frames; ++f) largestStep = std::max(largestStep, std::abs(at(f) - at(f - 1)));
    if (std::abs(at(0) - at(frames - 1)) > largestStep) return "jumps at the loop point";
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sfxgen SOUND_FOLDER LOOP_FOLDER\n");
    return 2;
  }
  const std::filesystem::path sounds = argv[1], loops = argv[2];
  try {
    std::filesystem::create_directories(sounds);
    std::filesystem::create_directories(loops);
    for (const sfxgen::Sound& sound : sfxgen::GameSounds()) {
      sfxgen::Track track = sound.make();
      if (!track.Loops()) track.FadeEdges(0.002, 0.015);
      track.Normalise(kPeakDb);
      const engine::AudioClip clip = track.ToClip(sound.name);
      if (const std::string fault = Fault(clip, track.Loops()); !fault.empty()) {
        std::fprintf(stderr, "sfxgen: %s %s\n", sound.name.c_str(), fault.c_str());
        return 1;
      }
      double sum = 0;
      for (std::int16_t s : clip.samples) sum += (s / 32768.0) * (s / 32768.0);
      int peak = 0;
      for (std::int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
      std::printf("%-14s %6.3f s  %d ch  peak %6.2f dBFS  RMS %6.2f dBFS\n", sound.name.c_str(),
                  clip.LengthSeconds(), clip.channels, Db(peak / 32768.0),
                  Db(std::sqrt(sum / static_cast<double>(clip.samples.size()))));
      engine::SaveWav(clip, (track.Loops() ? loops : sounds) / (sound.name + ".wav"));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sfxgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
