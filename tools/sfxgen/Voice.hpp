#pragma once
// One synthesised note: oscillator, pitch glide, filters and envelope.
#include <cstdint>
#include <vector>

namespace sfxgen {

enum class Wave {
  Sine,
  Triangle,
  Saw,        // band-limited
  Square,     // band-limited, with a pulse width
  Noise,      // white noise
  NoiseHold,  // noise held for one period: a pitched, crunchy noise that follows `freq`
};

/// Attack, decay and release in seconds; sustain as a level from 0 to 1.
struct Adsr {
  float attack = 0.005f;
  float decay = 0.1f;
  float sustain = 1;
  float release = 0.05f;
};

/// A note, written with designated initialisers; frequencies in Hz, times in seconds. The note lasts
/// gate + env.release seconds.
struct Voice {
  Wave wave = Wave::Sine;
  float freq = 440;
  /// Frequency reached after pitchGlide seconds (exponential glide); 0 keeps `freq`.
  float freqEnd = 0;
  /// 0 glides over the whole note.
  float pitchGlide = 0;
  /// Square only: the fraction of each period spent high.
  float pulseWidth = 0.5f;
  /// Oscillators spread evenly over +-detuneCents and mixed, for a fuller tone.
  int unison = 1;
  float detuneCents = 0;
  float vibratoSemitones = 0;
  float vibratoHz = 5;
  /// Seconds before the vibrato starts, as a player would bring it in.
  float vibratoDelay = 0;
  /// Time the note is held before its release starts.
  float gate = 0.1f;
  Adsr env;
  /// Low-pass cutoff, 0 for none; glides exponentially to lowpassEnd (0 keeps it) over filterGlide
  /// seconds (0: the whole note).
  float lowpass = 0;
  float lowpassEnd = 0;
  float filterGlide = 0;
  /// Filter Q: 0.707 is flat, higher values ring at the cutoff.
  float resonance = 0.707f;
  /// High-pass cutoff, 0 for none.
  float highpass = 0;
  float gain = 1;
  /// -1 left to +1 right; ignored by mono tracks.
  float pan = 0;
  std::uint32_t seed = 1;

  /// The note as mono samples at `sampleRate`, unscaled by pan.
  std::vector<float> Render(int sampleRate) const;
};

/// The equal-tempered frequency of a MIDI note number (69 = A4 = 440 Hz).
float Midi(float note);

}  // namespace sfxgen
