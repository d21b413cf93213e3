/*
 * Synthesises the game's sounds from code. A recipe creates an empty Track of fixed length, mixes
 * Voices into it at start times given in seconds, and in some cases runs an echo over the result,
 * which has to come last because it repeats only what is already mixed. The effects are mono
 * one-shots whose lengths leave room for the last note's release, while the two music tracks are
 * stereo loops whose tails wrap round to the start. GameSounds pairs names with recipes, and
 * nothing is rendered until a recipe is called.
 */
#include "tools/sfxgen/Sounds.hpp"

#include <array>

namespace sfxgen {
namespace {

// MIDI note numbers of the pitches used below.
constexpr float C3 = 48, G3 = 55, C4 = 60, G4 = 67;
// One step is a semitone, so adding 12 goes up an octave and adding 7 a fifth: C5 + 12 is 84, the
// same as C6. Midi() turns the number into hertz, with 69 giving 440.
constexpr float C5 = 72, E5 = 76, G5 = 79, B5 = 83, C6 = 84, E6 = 88, G6 = 91, C7 = 96;

// One melody note: pitch (MIDI, negative for a rest) and length in beats.
struct Note {
  float pitch;
  // Becomes seconds only in Play, so a melody follows the tempo of the beat it is given.
  float beats;
};

// Plays `notes` one after another from `start`, each through `voice` with its pitch and a gate of
// `legato` of its length.
void Play(Track& track, Voice voice, const std::vector<Note>& notes, double start, double beat,
          float legato) {
  // `voice` is a copy, so changing its pitch, gate and seed for each note leaves the caller's
  // voice alone. The gate leaves out the release: with a beat of 0.5 s and a legato of 0.9, a
  // one-beat note is held for 0.45 s and its release then sounds under the next note.
  double at = start;
  for (const Note& n : notes) {
    if (n.pitch >= 0) {
      voice.freq = Midi(n.pitch);
      voice.gate = static_cast<float>(n.beats * beat) * legato;
      // A new seed gives each sounding note its own random stream, so unison voices do not start
      // with the same phases on every note.
      ++voice.seed;
      track.Add(voice, at);
    }
    // Rests advance the time too; otherwise everything after one would come in early.
    at += n.beats * beat;
  }
}

// Three quick notes lead into a held C major chord at 0.3 s. The chord is held for 0.6 s and
// released over 0.5 s, so it ends at 1.4 s, inside the 1.5 s track.
Track Success() {
  Track t(1.5, 1, false);
  const std::array rising{C5, E5, G5};
  for (std::size_t i = 0; i < rising.size(); ++i) {
    const double at = 0.1 * static_cast<double>(i);
    t.Add({.wave = Wave::Square,
           .freq = Midi(rising[i]),
           .pulseWidth = 0.25f,
           .gate = 0.09f,
           .env = {0.003f, 0.08f, 0.5f, 0.06f},
           .lowpass = 5000,
           .gain = 0.5f},
          at);
    // The same note an octave up adds brightness without another pitch in the harmony.
    t.Add({.wave = Wave::Triangle,
           .freq = Midi(rising[i] + 12),
           .gate = 0.09f,
           .env = {0.003f, 0.1f, 0.3f, 0.08f},
           .gain = 0.3f},
          at);
  }
  for (float n : {C5, E5, G5, C6}) {
    t.Add({.wave = Wave::Square,
           .freq = Midi(n),
           .pulseWidth = 0.25f,
           .gate = 0.6f,
           .env = {0.005f, 0.4f, 0.35f, 0.5f},
           .lowpass = 4500,
           .lowpassEnd = 1500,
           .gain = 0.3f},
          0.3);
  }
  t.Add({.wave = Wave::Triangle,
         .freq = Midi(C4),
         .gate = 0.6f,
         .env = {0.005f, 0.3f, 0.6f, 0.5f},
         .gain = 0.5f},
        0.3);
  // C7, G7, E7 and C8, one every 0.1 s from 0.45 s. With a sustain of zero they only decay, and
  // the short gate hands over to the release before the decay is done, so they ring like small
  // bells.
  const std::array sparkle{C7, C7 + 7, C7 + 4, C7 + 12};
  for (std::size_t i = 0; i < sparkle.size(); ++i) {
    t.Add({.wave = Wave::Triangle,
           .freq = Midi(sparkle[i]),
           .gate = 0.02f,
           .env = {0.001f, 0.15f, 0, 0.1f},
           .gain = 0.12f},
          0.45 + 0.1 * static_cast<double>(i));
  }
  t.Echo(0.11, 0.3f, 0.3f);
  return t;
}

// The first two notes last 0.24 + 0.08 = 0.32 s and start 0.3 s apart, so each just overlaps the
// next. The last starts at 0.6 s and lasts 0.85 s, ending at 1.45 s.
Track Failed() {
  Track t(1.5, 1, false);
  const Voice brass{.wave = Wave::Saw,
                    .unison = 2,
                    .detuneCents = 8,
                    .gate = 0.24f,
                    .env = {0.02f, 0.15f, 0.7f, 0.08f},
                    .lowpass = 1100,
                    .lowpassEnd = 700,
                    .gain = 0.5f};
  // G, E flat, then a long, sagging C: a C minor phrase going down.
  const std::array falling{G4, G4 - 4, C4};
  for (std::size_t i = 0; i < falling.size(); ++i) {
    Voice v = brass;
    v.freq = Midi(falling[i]);
    // Only the last note sags, sliding a semitone down over 0.8 s. That is longer than its 0.55 s
    // gate, so the pitch is still falling during the release.
    if (i + 1 == falling.size()) {
      v.freqEnd = Midi(C4 - 1);
      v.pitchGlide = 0.8f;
      v.gate = 0.55f;
      v.env.release = 0.3f;
      v.vibratoSemitones = 0.25f;
      v.vibratoDelay = 0.2f;
    }
    // Copied after the changes above, so the lower voice shares the last note's longer gate, sag
    // and vibrato.
    Voice low = v;
    low.wave = Wave::Triangle;
    low.freq /= 2;
    // Both ends of the slide must be halved. With only the start halved, the last note would climb
    // from C3 to B3 instead of sagging.
    low.freqEnd /= 2;
    low.gain = 0.4f;
    t.Add(v, 0.3 * static_cast<double>(i));
    t.Add(low, 0.3 * static_cast<double>(i));
  }
  // A quiet C minor chord under the last note; its 0.5 s gate and 0.35 s release end together with
  // that note.
  for (float n : {C3, C3 + 3, G3}) {
    t.Add({.wave = Wave::Triangle,
           .freq = Midi(n),
           .gate = 0.5f,
           .env = {0.08f, 0.3f, 0.7f, 0.35f},
           .lowpass = 900,
           .gain = 0.2f},
          0.6);
  }
  return t;
}

// Three layers start together: a falling square for the body, a noise burst for the crack and a
// low sine for weight. The longest lasts 0.06 + 0.05 = 0.11 s, just inside the 0.12 s track, so
// lengthening a gate or release means lengthening the track as well.
Track Shoot() {
  Track t(0.12, 1, false);
  t.Add({.wave = Wave::Square,
         .freq = 900,
         .freqEnd = 180,
         .pitchGlide = 0.09f,
         .gate = 0.06f,
         .env = {0.001f, 0.05f, 0.2f, 0.05f},
         .lowpass = 6000,
         .lowpassEnd = 1200,
         .gain = 0.6f},
        0);
  t.Add({.wave = Wave::Noise,
         .gate = 0.02f,
         .env = {0.0005f, 0.02f, 0, 0.02f},
         .lowpass = 7000,
         .lowpassEnd = 2000,
         .gain = 0.5f,
         .seed = 11},
        0);
  t.Add({.wave = Wave::Sine,
         .freq = 220,
         .freqEnd = 70,
         .gate = 0.05f,
         .env = {0.001f, 0.06f, 0, 0.04f},
         .gain = 0.7f},
        0);
  return t;
}

// The sine drop from 170 to 50 Hz carries the thump and lasts 0.2 s. The noise and the triangle
// are over within 0.07 s, so they only mark the moment of contact.
Track Hit() {
  Track t(0.22, 1, false);
  t.Add({.wave = Wave::Sine,
         .freq = 170,
         .freqEnd = 50,
         .pitchGlide = 0.15f,
         .gate = 0.1f,
         .env = {0.001f, 0.15f, 0, 0.1f},
         .gain = 1},
        0);
  t.Add({.wave = Wave::Noise,
         .gate = 0.03f,
         .env = {0.001f, 0.04f, 0, 0.04f},
         .lowpass = 2200,
         .lowpassEnd = 500,
         .gain = 0.6f,
         .seed = 23},
        0);
  t.Add({.wave = Wave::Triangle,
         .freq = 420,
         .freqEnd = 140,
         .gate = 0.03f,
         .env = {0.001f, 0.05f, 0, 0.03f},
         .gain = 0.3f},
        0);
  return t;
}

Track EnemyDeath() {
  Track t(0.5, 1, false);
  // For held noise the frequency is how often a new random value is drawn. At 44100 samples per
  // second, 4000 Hz holds each value for about 11 samples and 180 Hz for about 245, so the hiss
  // breaks down into a coarse rumble.
  t.Add({.wave = Wave::NoiseHold,
         .freq = 4000,
         .freqEnd = 180,
         .pitchGlide = 0.4f,
         .gate = 0.25f,
         .env = {0.002f, 0.2f, 0.4f, 0.22f},
         .lowpass = 6000,
         .lowpassEnd = 700,
         .gain = 0.8f,
         .seed = 7},
        0);
  t.Add({.wave = Wave::Square,
         .freq = 320,
         .freqEnd = 45,
         .pitchGlide = 0.35f,
         .pulseWidth = 0.35f,
         .gate = 0.2f,
         .env = {0.002f, 0.15f, 0.3f, 0.2f},
         .lowpass = 1600,
         .lowpassEnd = 400,
         .gain = 0.5f},
        0);
  t.Add({.wave = Wave::Sine,
         .freq = 110,
         .freqEnd = 40,
         .gate = 0.08f,
         .env = {0.001f, 0.12f, 0, 0.08f},
         .gain = 0.6f},
        0);
  return t;
}

// The sine lasts 25 ms and the noise 9 ms. The noise is filtered from both sides, leaving a band
// from about 2500 to 9000 Hz that stays clear of the sine's pitch.
Track Click() {
  Track t(0.05, 1, false);
  t.Add({.wave = Wave::Sine,
         .freq = 1800,
         .freqEnd = 1100,
         .pitchGlide = 0.02f,
         .gate = 0.005f,
         .env = {0.0005f, 0.02f, 0, 0.02f},
         .gain = 0.8f},
        0);
  t.Add({.wave = Wave::Noise,
         .gate = 0.003f,
         .env = {0.0002f, 0.004f, 0, 0.006f},
         .lowpass = 9000,
         .highpass = 2500,
         .gain = 0.3f,
         .seed = 5},
        0);
  return t;
}

Track Buy() {
  Track t(0.6, 1, false);
  // The classic coin: a short B, then a ringing E a fourth above.
  t.Add({.wave = Wave::Square,
         .freq = Midi(B5),
         .pulseWidth = 0.25f,
         .gate = 0.07f,
         .env = {0.002f, 0.05f, 0.6f, 0.02f},
         .lowpass = 7000,
         .gain = 0.45f},
        0);
  // Starts as the first note's gate closes, so the B's 0.02 s release overlaps the attack and no
  // gap is heard. It ends at 0.07 + 0.18 + 0.3 = 0.55 s.
  t.Add({.wave = Wave::Square,
         .freq = Midi(E6),
         .pulseWidth = 0.25f,
         .gate = 0.18f,
         .env = {0.002f, 0.3f, 0.25f, 0.3f},
         .lowpass = 7000,
         .lowpassEnd = 2500,
         .gain = 0.45f},
        0.07);
  // E major pentatonic glints two octaves up.
  const std::array glints{E6 + 12, E6 + 19, E6 + 16, E6 + 24, E6 + 21};
  for (std::size_t i = 0; i < glints.size(); ++i) {
    t.Add({.wave = Wave::Triangle,
           .freq = Midi(glints[i]),
           .gate = 0.01f,
           .env = {0.001f, 0.12f, 0, 0.08f},
           .gain = 0.12f},
          0.12 + 0.07 * static_cast<double>(i));
  }
  t.Echo(0.08, 0.35f, 0.35f);
  return t;
}

// The arpeggio steps every 0.05 s but each note lasts 0.15 s, so about three ring at once and blur
// into a sweep. The chord and the high C enter at 0.3 s, one step after the last arpeggio note.
Track Upgrade() {
  Track t(0.8, 1, false);
  const std::array arpeggio{C5, E5, G5, C6, E6, G6};
  for (std::size_t i = 0; i < arpeggio.size(); ++i) {
    const double at = 0.05 * static_cast<double>(i);
    t.Add({.wave = Wave::Square,
           .freq = Midi(arpeggio[i]),
           .pulseWidth = 0.25f,
           .gate = 0.05f,
           .env = {0.002f, 0.08f, 0.3f, 0.1f},
           .lowpass = 6000,
           .gain = 0.25f},
          at);
    t.Add({.wave = Wave::Triangle,
           .freq = Midi(arpeggio[i]),
           .gate = 0.05f,
           .env = {0.002f, 0.08f, 0.3f, 0.1f},
           .gain = 0.35f},
          at);
  }
  // A chord whose filter opens up: the "power rising" shimmer.
  for (float n : {C6, G6}) {
    // The cutoff moves by equal ratios, not equal steps: halfway through its 0.3 s glide it is at
    // about 2370 Hz, the geometric mean of 800 and 7000. The notes end at 0.3 + 0.5 = 0.8 s,
    // exactly the length of the track.
    t.Add({.wave = Wave::Saw,
           .freq = Midi(n),
           .unison = 3,
           .detuneCents = 12,
           .gate = 0.25f,
           .env = {0.01f, 0.2f, 0.7f, 0.25f},
           .lowpass = 800,
           .lowpassEnd = 7000,
           .filterGlide = 0.3f,
           .resonance = 1.5f,
           .gain = 0.25f},
          0.3);
  }
  t.Add(
      {.wave = Wave::Sine, .freq = Midi(C7), .gate = 0.1f, .env = {0.002f, 0.3f, 0.2f, 0.3f}, .gain = 0.15f},
      0.3);
  t.Echo(0.09, 0.3f, 0.3f);
  return t;
}

Track NoMoney() {
  Track t(0.42, 1, false);
  // Two low, slightly beating buzzes, the second lower: "nuh-uh".
  const std::array<std::array<float, 2>, 2> pulses{{{116.5f, 110}, {103.8f, 98}}};
  for (std::size_t i = 0; i < pulses.size(); ++i) {
    const double at = 0.2 * static_cast<double>(i);
    // These values are already in hertz, so they do not go through Midi(). The two saws beat at
    // the difference of their frequencies: 6.5 times a second in the first buzz and 5.8 in the
    // second.
    for (float f : pulses[i]) {
      t.Add({.wave = Wave::Saw,
             .freq = f,
             .gate = 0.13f,
             .env = {0.005f, 0.05f, 0.8f, 0.04f},
             .lowpass = 1500,
             .gain = 0.45f},
            at);
    }
    // An octave below the lower saw of the pair: 55 Hz, then 49 Hz.
    t.Add({.wave = Wave::Square,
           .freq = pulses[i][1] / 2,
           .gate = 0.13f,
           .env = {0.005f, 0.05f, 0.8f, 0.04f},
           .lowpass = 600,
           .gain = 0.35f},
          at);
  }
  return t;
}

Track MissionStart() {
  Track t(1.1, 1, false);
  // A brass swell: the filter opens over the attack like a horn player's breath.
  const Voice horn{.wave = Wave::Saw,
                   .unison = 3,
                   .detuneCents = 7,
                   .vibratoSemitones = 0.15f,
                   .vibratoHz = 5.5f,
                   .vibratoDelay = 0.3f,
                   .env = {0.03f, 0.2f, 0.8f, 0.25f},
                   .lowpass = 350,
                   .lowpassEnd = 2600,
                   .filterGlide = 0.12f,
                   .resonance = 0.9f,
                   .gain = 0.5f};
  // The pickup lasts 0.14 + 0.05 = 0.19 s and is silent just before the chord enters at 0.2 s. The
  // shorter release makes that gap, and the note is over before the horn's vibrato would begin at
  // 0.3 s.
  Voice pickup = horn;
  pickup.freq = Midi(G4);
  pickup.gate = 0.14f;
  pickup.env.release = 0.05f;
  t.Add(pickup, 0);
  // Pitch and gain pairs: the top C leads, with the lower C and the G as quieter support.
  const std::array<std::array<float, 2>, 3> chord{{{C5, 0.5f}, {C4, 0.3f}, {G4, 0.25f}}};
  for (const auto& [pitch, gain] : chord) {
    Voice v = horn;
    v.freq = Midi(pitch);
    v.gate = 0.65f;
    v.gain = gain;
    t.Add(v, 0.2);
  }
  t.Echo(0.13, 0.25f, 0.25f);
  return t;
}

// Chord tones (MIDI) of each two-bar chord of the menu loop: C, A minor, F, G.
constexpr std::array<std::array<float, 3>, 4> kMenuChords{
    {{60, 64, 67}, {57, 60, 64}, {57, 60, 65}, {55, 59, 62}}};

// Four chords of 8 beats fill the 32 beats, and the melody must add up to the same 32 for the loop
// to line up.
Track MenuMusic() {
  constexpr double beat = 0.5;  // 120 beats per minute, 8 bars of 4/4: exactly 16 s
  Track t(32 * beat, 2, true);
  for (std::size_t c = 0; c < kMenuChords.size(); ++c) {
    const double at = 8 * beat * static_cast<double>(c);
    const auto& chord = kMenuChords[c];
    const float pans[] = {-0.3f, 0, 0.3f};
    for (std::size_t i = 0; i < chord.size(); ++i) {
      // Each pad lasts 3.6 + 1.2 = 4.8 s although chords change every 4 s, so its last 0.8 s fades
      // under the 0.8 s attack of the next. The last chord's tail wraps round under the first.
      t.Add({.wave = Wave::Triangle,
             .freq = Midi(chord[i]),
             .unison = 3,
             .detuneCents = 9,
             .gate = 3.6f,
             .env = {0.8f, 1.0f, 0.75f, 1.2f},
             .lowpass = 1400,
             .gain = 0.12f,
             .pan = pans[i]},
            at);
    }
    // Bass on beats one (root) and three (fifth) of each bar; the lowest chord tone is the root
    // except in F, whose voicing starts on A.
    const float root = c == 2 ? 53 : chord[0];
    // Odd notes go up 7 semitones to the fifth. In F the notes are 53 - 12 = 41 and 48; taking the
    // root from the voicing would have put an A in the bass.
    for (int b = 0; b < 4; ++b) {
      t.Add({.wave = Wave::Triangle,
             .freq = Midi(root - 12 + (b % 2 ? 7 : 0)),
             .gate = 0.8f,
             .env = {0.01f, 0.3f, 0.6f, 0.3f},
             .lowpass = 700,
             .gain = 0.35f},
            at + 2 * beat * b);
    }
    // A soft plucked arpeggio in eighths, swinging gently between the sides.
    const float tones[] = {chord[0] + 12, chord[1] + 12, chord[2] + 12, chord[0] + 24};
    const int pattern[] = {0, 1, 2, 3, 2, 1, 2, 1};
    // The eight-step pattern plays twice, once for each bar of the chord.
    for (int e = 0; e < 16; ++e) {
      t.Add({.wave = Wave::Square,
             .freq = Midi(tones[pattern[e % 8]]),
             .pulseWidth = 0.3f,
             .gate = 0.05f,
             .env = {0.003f, 0.25f, 0, 0.2f},
             .lowpass = 2200,
             .lowpassEnd = 900,
             .gain = 0.09f,
             .pan = e % 2 ? 0.35f : -0.35f},
            at + beat / 2 * e);
    }
  }
  const std::vector<Note> melody{
      {76, 1}, {79, 1}, {76, 1}, {74, 1}, {72, 2}, {67, 2},           // C
      {69, 1}, {72, 1}, {76, 1}, {74, 1}, {72, 2}, {76, 2},           // A minor
      {77, 1}, {76, 1}, {72, 1}, {69, 1}, {72, 3}, {69, 1},           // F
      {71, 1}, {74, 1}, {79, 1}, {77, 1}, {74, 2}, {71, 1}, {67, 1},  // G, leading back to the top
  };
  // The melody's 25 notes take seeds 101 to 125, clear of the shaker's, which start at 200.
  Play(t,
       {.wave = Wave::Triangle,
        .vibratoSemitones = 0.12f,
        .vibratoDelay = 0.25f,
        .env = {0.02f, 0.3f, 0.6f, 0.35f},
        .lowpass = 2500,
        .gain = 0.22f,
        .seed = 100},
       melody, 0, beat, 0.9f);
  // Off-beat shaker ticks keep the calm loop from standing still.
  for (int e = 0; e < 32; ++e) {
    t.Add({.wave = Wave::Noise,
           .gate = 0.01f,
           .env = {0.001f, 0.05f, 0, 0.03f},
           .highpass = 6000,
           .gain = 0.05f,
           .pan = 0.2f,
           .seed = 200u + static_cast<std::uint32_t>(e)},
          beat * e + beat / 2);
  }
  // Three quarters of a beat, 0.375 s, puts the repeats between the eighth notes. The echo covers
  // the whole mix, bass and shaker included.
  t.Echo(0.75 * beat, 0.35f, 0.3f);
  return t;
}

Track BattleMusic() {
  constexpr double beat = 60.0 / 128;  // 128 beats per minute, 8 bars of 4/4: 15 s
  constexpr double bar = 4 * beat;
  Track t(8 * bar, 2, true);
  // A minor, A minor, F, F, C, C, G, E: the E major bar pulls back to the top of the loop.
  const std::array<std::array<float, 3>, 8> chords{{{57, 60, 64},
                                                    {57, 60, 64},
                                                    {57, 60, 65},
                                                    {57, 60, 65},
                                                    {55, 60, 64},
                                                    {55, 60, 64},
                                                    {55, 59, 62},
                                                    {56, 59, 64}}};
  // Bass roots are listed separately because several voicings do not have the root lowest: F
  // starts on A, C on G and E on G sharp.
  const std::array<float, 8> roots{45, 45, 41, 41, 48, 48, 43, 40};
  for (std::size_t b = 0; b < chords.size(); ++b) {
    const double at = bar * static_cast<double>(b);
    const float pans[] = {-0.4f, 0, 0.4f};
    for (std::size_t i = 0; i < 3; ++i) {
      // The gate stops 0.1 s short of the bar and the 0.3 s release carries on 0.2 s into the
      // next, which covers the new chord's attack.
      t.Add({.wave = Wave::Saw,
             .freq = Midi(chords[b][i]),
             .unison = 3,
             .detuneCents = 10,
             .gate = static_cast<float>(bar) - 0.1f,
             .env = {0.15f, 0.5f, 0.6f, 0.3f},
             .lowpass = 1300,
             .gain = 0.07f,
             .pan = pans[i]},
            at);
    }
    // Semitones above the root for the eight eighths of a bar: mostly the root, with octave jumps
    // and a closing fifth that leads into the next bar.
    const float bassline[] = {0, 0, 12, 0, 0, 12, 0, 7};
    for (int e = 0; e < 8; ++e) {
      // Each note is held for about 0.16 s and released over 0.05 s, which ends it before the next
      // eighth 0.23 s later, so the line stays punchy.
      t.Add({.wave = Wave::Saw,
             .freq = Midi(roots[b] + bassline[e]),
             .gate = static_cast<float>(beat / 2) * 0.7f,
             .env = {0.003f, 0.12f, 0.5f, 0.05f},
             .lowpass = 1100,
             .lowpassEnd = 350,
             .resonance = 1.3f,
             .gain = 0.35f},
            at + beat / 2 * e);
    }
  }
  // One pass per beat of the loop. The kick is a sine falling from 160 to 42 Hz, with a very short
  // noise tick on top for its attack.
  for (int n = 0; n < 32; ++n) {
    const double at = beat * n;
    t.Add({.wave = Wave::Sine,
           .freq = 160,
           .freqEnd = 42,
           .pitchGlide = 0.09f,
           .gate = 0.05f,
           .env = {0.001f, 0.25f, 0, 0.15f},
           .gain = 0.9f},
          at);
    t.Add({.wave = Wave::Noise,
           .gate = 0.003f,
           .env = {0.0005f, 0.01f, 0, 0.01f},
           .lowpass = 3000,
           .gain = 0.2f,
           .seed = 300u + static_cast<std::uint32_t>(n)},
          at);
    // Beats count from zero, so odd ones are the second and fourth of each bar, where the snare
    // falls: noise for the rattle and a short triangle for the drum's tone.
    if (n % 2 == 1) {
      t.Add({.wave = Wave::Noise,
             .gate = 0.02f,
             .env = {0.001f, 0.16f, 0, 0.12f},
             .lowpass = 7000,
             .highpass = 900,
             .gain = 0.45f,
             .seed = 400u + static_cast<std::uint32_t>(n)},
            at);
      t.Add({.wave = Wave::Triangle,
             .freq = 190,
             .freqEnd = 150,
             .gate = 0.03f,
             .env = {0.001f, 0.08f, 0, 0.05f},
             .gain = 0.35f},
            at);
    }
    // The hi-hat plays on the beat and, louder, halfway between beats. Using 2 * n + h gives each
    // hit its own seed, so no two have identical noise.
    for (int h = 0; h < 2; ++h) {
      t.Add({.wave = Wave::Noise,
             .gate = 0.005f,
             .env = {0.0005f, 0.03f, 0, 0.03f},
             .highpass = 7000,
             .gain = h ? 0.18f : 0.08f,
             .pan = 0.25f,
             .seed = 500u + static_cast<std::uint32_t>(2 * n + h)},
            at + beat / 2 * h);
    }
  }
  const std::vector<Note> melody{
      {69, 1},    {72, .5f}, {76, .5f}, {81, 1},   {79, .5f}, {76, .5f},  // A minor
      {74, .5f},  {76, .5f}, {72, 1},   {69, 2},                          //
      {77, 1},    {76, .5f}, {72, .5f}, {69, 1},   {72, 1},               // F
      {77, 1.5f}, {79, .5f}, {81, 2},                                     //
      {79, 1},    {76, .5f}, {79, .5f}, {84, 1},   {83, .5f}, {79, .5f},  // C
      {76, 2},    {-1, 1},   {79, .5f}, {76, .5f},                        //
      {74, 1},    {71, .5f}, {74, .5f}, {79, 1},   {77, .5f}, {74, .5f},  // G
      {76, 1},    {80, 1},   {83, 1},   {80, .5f}, {76, .5f},             // E, back to A minor
  };
  // Two detuned squares make the lead. Their starting phases are drawn from the seed, which Play
  // raises for each note. The rest in the sixth bar takes time but no seed.
  Play(t,
       {.wave = Wave::Square,
        .unison = 2,
        .detuneCents = 5,
        .vibratoSemitones = 0.15f,
        .vibratoDelay = 0.15f,
        .env = {0.005f, 0.15f, 0.7f, 0.08f},
        .lowpass = 3200,
        .resonance = 1.0f,
        .gain = 0.18f,
        .seed = 600},
       melody, 0, beat, 0.85f);
  t.Echo(0.75 * beat, 0.3f, 0.22f);
  return t;
}

}  // namespace

// The recipes are stored as functions, so building this list costs no synthesis and a caller can
// render just the sounds it wants.
std::vector<Sound> GameSounds() {
  return {
      {"success", Success},
      {"failed", Failed},
      {"shoot", Shoot},
      {"hit", Hit},
      {"enemy_death", EnemyDeath},
      {"click", Click},
      {"buy", Buy},
      {"upgrade", Upgrade},
      {"no_money", NoMoney},
      {"mission_start", MissionStart},
      {"menu_music", MenuMusic},
      {"battle_music", BattleMusic},
  };
}

}  // namespace sfxgen
