/*
 * Mixes rendered voices into one float buffer and turns it into a 16-bit clip. Add and Echo build
 * up the sound and may push samples beyond full scale, which floats can hold. Normalise therefore
 * belongs after them and before ToClip, which clamps whatever is still too loud.
 */
#include "tools/sfxgen/Track.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sfxgen {

Track::Track(double seconds, int channels, bool loop, int sampleRate)
    : rate_(sampleRate),
      channels_(channels),
      loop_(loop),
      frames_(static_cast<std::size_t>(std::llround(seconds * sampleRate))),
      data_(frames_ * static_cast<std::size_t>(channels)) {}

void Track::Add(const Voice& voice, double start) {
  const std::vector<float> note = voice.Render(rate_);
  // Equal-power pan keeps a note equally loud wherever it sits.
  const float angle = (std::clamp(voice.pan, -1.0f, 1.0f) + 1) * std::numbers::pi_v<float> / 4;
  // Mono ignores the pan. In stereo a centred voice gets about 0.707 on each side, and a pan of -1
  // goes to the left alone.
  const float gains[2] = {channels_ == 2 ? std::cos(angle) : 1.0f, std::sin(angle)};
  const auto first = static_cast<std::size_t>(std::llround(start * rate_));
  for (std::size_t i = 0; i < note.size(); ++i) {
    std::size_t frame = first + i;
    if (frame >= frames_) {
      if (!loop_) break;
      frame = Wrap(frame);
    }
    for (int c = 0; c < channels_; ++c) data_[frame * channels_ + c] += note[i] * gains[c];
  }
}

void Track::Echo(double delay, float feedback, float wet) {
  const auto d = static_cast<std::size_t>(std::llround(delay * rate_));
  std::vector<float> echo(data_.size());
  // A loop has no beginning: two turns let the repeats from the loop's end reach its start.
  const std::size_t turns = loop_ ? 2 : 1;
  for (std::size_t n = d; n < frames_ * turns + d; ++n) {
    // The second turn overwrites the first but reads echoes it left behind, which is how they
    // cross the loop point.
    const std::size_t i = Wrap(n), from = Wrap(n - d);
    if (!loop_ && n >= frames_) break;
    if (channels_ == 1) {
      echo[i] = data_[from] + feedback * echo[from];
    } else {
      const float mid = (data_[2 * from] + data_[2 * from + 1]) / 2;
      // The first repeat is on the left; each later one swaps sides, scaled by `feedback`.
      echo[2 * i] = mid + feedback * echo[2 * from + 1];
      echo[2 * i + 1] = feedback * echo[2 * from];
    }
  }
  for (std::size_t i = 0; i < data_.size(); ++i) data_[i] += wet * echo[i];
}

void Track::FadeEdges(double in, double out) {
  const auto fadeIn = static_cast<std::size_t>(in * rate_);
  const auto fadeOut = static_cast<std::size_t>(out * rate_);
  for (std::size_t f = 0; f < frames_; ++f) {
    float g = 1;
    if (f < fadeIn) g = static_cast<float>(f) / static_cast<float>(fadeIn);
    // The last frame gets gain zero, so the clip ends exactly at silence.
    if (fadeOut > 0 && frames_ - 1 - f < fadeOut) {
      // Where the two fades overlap on a short clip, the smaller gain wins.
      g = std::min(g, static_cast<float>(frames_ - 1 - f) / static_cast<float>(fadeOut));
    }
    for (int c = 0; c < channels_; ++c) data_[f * channels_ + c] *= g;
  }
}

void Track::Normalise(float peakDb) {
  float peak = 0;
  for (float s : data_) peak = std::max(peak, std::fabs(s));
  // A silent track has no peak to divide by.
  if (peak == 0) return;
  // The level is relative to full scale: -6 gives a peak of about 0.5.
  const float scale = std::pow(10.0f, peakDb / 20) / peak;
  for (float& s : data_) s *= scale;
}

engine::AudioClip Track::ToClip(const std::string& name) const {
  engine::AudioClip clip;
  clip.name = name;
  clip.sampleRate = rate_;
  clip.channels = channels_;
  clip.samples.reserve(data_.size());
  for (float s : data_) {
    clip.samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767)));
  }
  return clip;
}

}  // namespace sfxgen
