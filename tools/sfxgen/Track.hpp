#pragma once
// A mix buffer that notes are added to, with the finishing steps every sound goes through.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "tools/sfxgen/Voice.hpp"

namespace sfxgen {

/// Float samples, interleaved for stereo, of a fixed length. A looping track is circular: a note or
/// echo running past the end continues from the start, so the loop point has no seam.
class Track {
 public:
  /// `seconds` fixes the length; `channels` is 1 or 2.
  Track(double seconds, int channels, bool loop, int sampleRate = 44100);

  /// Mixes `voice` in from `start` seconds, panned by voice.pan on stereo tracks; on a track that
  /// does not loop the part past the end is cut.
  void Add(const Voice& voice, double start);
  /// Feedback echo after `delay` seconds; on stereo tracks the repeats alternate sides.
  void Echo(double delay, float feedback, float wet);
  /// Fades from and to silence over `in` and `out` seconds at the ends, so a one-shot never clicks.
  void FadeEdges(double in, double out);
  /// Scales the whole track so its highest peak sits at `peakDb` dB below full scale.
  void Normalise(float peakDb);
  engine::AudioClip ToClip(const std::string& name) const;

  int SampleRate() const { return rate_; }
  bool Loops() const { return loop_; }

 private:
  std::size_t Wrap(std::size_t frame) const { return frame % frames_; }

  int rate_;
  int channels_;
  bool loop_;
  std::size_t frames_;
  std::vector<float> data_;
};

}  // namespace sfxgen
