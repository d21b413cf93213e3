#include "tools/sfxgen/Voice.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/sfxgen/Rng.hpp"

namespace sfxgen {
namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// PolyBLEP: subtracts the aliasing of a hard step from the samples either side of it.
float Blep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

// Zero-delay-feedback state-variable filter; stays stable while its cutoff moves every sample.
class Svf {
 public:
  struct Out {
    float low, high;
  };
  Out Process(float in, float cutoff, float q, float sampleRate) {
    const float g = std::tan(std::numbers::pi_v<float> * std::min(cutoff, 0.45f * sampleRate) / sampleRate);
    const float k = 1 / q;
    const float a1 = 1 / (1 + g * (g + k));
    const float a2 = g * a1;
    const float a3 = g * a2;
    const float v3 = in - ic2_;
    const float v1 = a1 * ic1_ + a2 * v3;
    const float v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    return {v2, in - k * v1 - v2};
  }

 private:
  float ic1_ = 0, ic2_ = 0;
};

// Exponential path from `from` to `to` over `duration`, then holding `to`.
float Glide(float from, float to, float duration, float t) {
  if (to <= 0 || duration <= 0) return from;
  return from * std::pow(to / from, std::min(t / duration, 1.0f));
}

float Envelope(const Adsr& e, float gate, float t) {
  // Squared curves fall fast then settle, close to how struck and plucked sounds decay.
  const auto held = [&](float at) {
    if (at < e.attack) return at / e.attack;
    const float d = (at - e.attack) / std::max(e.decay, 1e-6f);
    if (d >= 1) return e.sustain;
    return e.sustain + (1 - e.sustain) * (1 - d) * (1 - d);
  };
  if (t < gate) return held(t);
  const float r = (t - gate) / std::max(e.release, 1e-6f);
  if (r >= 1) return 0.0f;
  return held(gate) * (1 - r) * (1 - r);
}

// One sample of `wave` at phase `p` of a period that advances by `dt` a sample; `held` is the level
// NoiseHold keeps for the period.
float WaveSample(Wave wave, float p, float dt, float pulseWidth, float held, Rng& rng) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * p);
    case Wave::Triangle:
      return 4 * std::fabs(p - 0.5f) - 1;
    case Wave::Saw:
      return 2 * p - 1 - Blep(p, dt);
    case Wave::Square: {
      float shifted = p + 1 - pulseWidth;
      if (shifted >= 1) shifted -= 1;
      // A pulse narrower than half a period averages below zero; removing that offset keeps the
      // mix centred, so quiet tails do not end on a step.
      return (p < pulseWidth ? 1.0f : -1.0f) + Blep(p, dt) - Blep(shifted, dt) + 1 - 2 * pulseWidth;
    }
    case Wave::Noise:
      return rng.Bipolar();
    case Wave::NoiseHold:
      return held;
  }
  return 0;
}

// The voice's frequency at `t` seconds: its glide, then its vibrato.
float PitchAt(const Voice& v, float pitchTime, float t) {
  float f = Glide(v.freq, v.freqEnd, pitchTime, t);
  if (v.vibratoSemitones > 0 && t > v.vibratoDelay) {
    // The depth eases in over a fifth of a second so the vibrato does not start with a jolt.
    const float depth = v.vibratoSemitones * std::min(1.0f, (t - v.vibratoDelay) * 5);
    f *= std::pow(2.0f, depth * std::sin(kTwoPi * v.vibratoHz * (t - v.vibratoDelay)) / 12);
  }
  return f;
}

// A voice's unison oscillators, each with its phase and, for NoiseHold, its held level.
class Unison {
 public:
  Unison(const Voice& v, Rng& rng)
      : voice_(v), rng_(rng), count_(std::max(1, v.unison)), phase_(Size()), held_(Size()) {
    // Unison oscillators start at scattered phases so they do not sum into one loud spike.
    if (count_ > 1) {
      for (float& p : phase_) p = rng_.Unit();
    }
    if (v.wave == Wave::NoiseHold) {
      for (float& h : held_) h = rng_.Bipolar();
    }
  }

  // The next sample of the mix at frequency `f`.
  float Next(float f, float rate) {
    float sum = 0;
    for (int o = 0; o < count_; ++o) {
      const float spread = count_ > 1 ? (2.0f * o / (count_ - 1) - 1) * voice_.detuneCents : 0;
      const float dt = std::min(0.5f, f * std::pow(2.0f, spread / 1200) / rate);
      float& p = phase_[static_cast<std::size_t>(o)];
      float& held = held_[static_cast<std::size_t>(o)];
      const float s = WaveSample(voice_.wave, p, dt, voice_.pulseWidth, held, rng_);
      p += dt;
      if (p >= 1) {
        p -= 1;
        if (voice_.wave == Wave::NoiseHold) held = rng_.Bipolar();
      }
      sum += s;
    }
    return sum / static_cast<float>(count_);
  }

 private:
  std::size_t Size() const { return static_cast<std::size_t>(count_); }

  const Voice& voice_;
  Rng& rng_;
  int count_;
  std::vector<float> phase_, held_;
};

}  // namespace

float Midi(float note) { return 440.0f * std::pow(2.0f, (note - 69) / 12); }

std::vector<float> Voice::Render(int sampleRate) const {
  const float rate = static_cast<float>(sampleRate);
  const auto count = static_cast<std::size_t>(std::ceil((gate + env.release) * rate));
  std::vector<float> out(count);
  Rng rng(seed);
  Unison oscillators(*this, rng);
  const float pitchTime = pitchGlide > 0 ? pitchGlide : gate;
  const float filterTime = filterGlide > 0 ? filterGlide : gate + env.release;
  Svf low, high;
  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / rate;
    float x = oscillators.Next(PitchAt(*this, pitchTime, t), rate);
    if (lowpass > 0) x = low.Process(x, Glide(lowpass, lowpassEnd, filterTime, t), resonance, rate).low;
    if (highpass > 0) x = high.Process(x, highpass, 0.707f, rate).high;
    out[i] = x * gain * Envelope(env, gate, t);
  }
  return out;
}

}  // namespace sfxgen
