#pragma once
// The contract between the engine's audio and a backend's sound output.
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Math.hpp"

namespace engine {

struct AudioClip;

/// Names one sound started on a device. Ids are never reused, so a voice that has ended or been
/// stopped reads as not playing for good; kNoVoice is never a voice.
using VoiceId = std::uint64_t;
inline constexpr VoiceId kNoVoice = 0;

/// A volume clamped to 0..1 (NaN reads as 0).
inline float ClampVolume(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }

/// What a backend's sound output provides. All calls come from the main thread. Calls naming a
/// voice that has ended, been stopped or never existed do nothing.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  /// Starts `clip` from its first frame at `volume` (0..1, clamped); with `loop` it repeats until
  /// stopped, otherwise the voice ends by itself after the clip's length. `position` is the world
  /// point of a one-shot at a point (nullopt for sources). The device keeps the clip alive while
  /// the voice lasts. Returns kNoVoice when nothing could be started.
  virtual VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop,
                       std::optional<Vec3> position) = 0;
  /// Ends the voice at once.
  virtual void Stop(VoiceId voice) = 0;
  /// Holds the voice where it is; a paused voice does not advance and is not playing.
  virtual void Pause(VoiceId voice) = 0;
  /// Continues a paused voice from where it was held.
  virtual void Resume(VoiceId voice) = 0;
  /// Changes a live voice's volume (0..1, clamped).
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  /// True while the voice is sounding: started, not paused, not ended or stopped.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  /// Ends every voice.
  virtual void StopAll() = 0;
  /// Called once per frame with the real seconds since the last call: voices past their end are
  /// freed (a device with its own clock only frees what its output has finished).
  virtual void Advance(double realSeconds) = 0;
};

}  // namespace engine
