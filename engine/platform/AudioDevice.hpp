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
/// voice that has ended, been stopped or never existed do nothing. A plain AudioDevice is silent:
/// it starts nothing, so every voice reads as ended; the audio system uses one until a backend
/// installs its own.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  /// Starts `clip` from its first frame at `volume` (0..1, clamped); with `loop` it repeats until
  /// stopped, otherwise the voice ends by itself after the clip's length. `position` is the world
  /// point of a one-shot at a point (nullopt for sources). The device keeps the clip alive while
  /// the voice lasts. Returns kNoVoice when nothing could be started. Default: starts nothing, kNoVoice.
  // NOLINTNEXTLINE(performance-unnecessary-value-param): a sink; devices keep the clip they play
  virtual VoiceId Play(std::shared_ptr<const AudioClip> /*clip*/, float /*volume*/, bool /*loop*/,
                       std::optional<Vec3> /*position*/) {
    return kNoVoice;
  }
  /// Ends the voice at once. Default: nothing to end.
  virtual void Stop(VoiceId /*voice*/) {}
  /// Holds the voice where it is; a paused voice does not advance and is not playing. Default: nothing.
  virtual void Pause(VoiceId /*voice*/) {}
  /// Continues a paused voice from where it was held. Default: nothing.
  virtual void Resume(VoiceId /*voice*/) {}
  /// Changes a live voice's volume (0..1, clamped). Default: nothing.
  virtual void SetVolume(VoiceId /*voice*/, float /*volume*/) {}
  /// True while the voice is sounding: started, not paused, not ended or stopped. Default: false.
  virtual bool IsPlaying(VoiceId /*voice*/) const { return false; }
  /// Ends every voice. Default: nothing.
  virtual void StopAll() {}
  /// Called once per frame with the real seconds since the last call: voices past their end are
  /// freed (a device with its own clock only frees what its output has finished). Default: nothing.
  virtual void Advance(double /*realSeconds*/) {}
};

}  // namespace engine
