#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/AudioDevice.hpp"

namespace engine {

/// The headless backend's sound output (the headless runner installs one): it plays nothing,
/// records every play when asked to, so that tests can check sounds, and times each voice by the
/// real time passed to Advance, so voices end when their clip would have.
class RecordingAudioDevice : public AudioDevice {
 public:
  /// One call of Play.
  struct PlayRecord {
    /// The clip's name ("shoot" for "sounds/shoot.wav").
    std::string clip;
    /// As given to the device: the source or one-shot volume times the global volume, 0 when muted.
    float volume = 0;
    bool loop = false;
    /// World point of a one-shot at a point; nullopt for plays of an audio source.
    std::optional<Vec3> position;
    /// The engine's frame count at the play (0 before the first frame).
    std::uint64_t frame = 0;
    VoiceId voice = kNoVoice;
  };

  /// Every play since recording was turned on (or the list last cleared), oldest first.
  std::vector<PlayRecord> plays;
  /// Off by default: a game that runs for hours without a sound device would keep every play.
  bool keepPlays = false;

  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop,
               std::optional<Vec3> position) override;
  void Stop(VoiceId voice) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  void StopAll() override { voices_.clear(); }
  void Advance(double realSeconds) override;

  /// Voices not yet ended or stopped, paused ones included.
  size_t VoiceCount() const { return voices_.size(); }
  /// The current volume of a live voice; nullopt once it has ended.
  std::optional<float> VoiceVolume(VoiceId voice) const;
  /// Seconds a live voice has sounded (pauses excluded); nullopt once it has ended.
  std::optional<double> VoiceTime(VoiceId voice) const;

 private:
  struct Voice {
    VoiceId id;
    std::shared_ptr<const AudioClip> clip;
    double length;
    double elapsed = 0;
    float volume;
    bool loop;
    bool paused = false;
  };
  Voice* Find(VoiceId voice);
  const Voice* Find(VoiceId voice) const;

  std::vector<Voice> voices_;
  VoiceId next_ = 1;
};

}  // namespace engine
