#pragma once
#include <memory>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/platform/AudioDevice.hpp"

namespace engine {

/// Plays a clip on its object. Only a source that is enabled on an active object sounds: its
/// voice stops when it is disabled, deactivated or destroyed, and with `playOnAwake` it starts
/// each time it is enabled. A Play or Stop that another component issues while the object is
/// being activated, before this source's own OnEnable, wins over `playOnAwake`.
class AudioSource : public Component {
 public:
  /// The sound (an asset path such as "sounds/shoot.wav" in scene files); null plays nothing.
  std::shared_ptr<AudioClip> clip;
  /// 0..1 (clamped when applied); changes reach a playing voice at once through SetVolume, or at
  /// the start of the next frame when the field is written directly (as is `mute`).
  float volume = 1;
  /// Repeat until stopped; read when the voice starts.
  bool loop = false;
  /// Start playing each time the source is enabled.
  bool playOnAwake = true;
  /// Keeps playing at volume 0.
  bool mute = false;

  /// Starts the clip from its beginning (restarting a playing or paused voice). A source that is
  /// disabled or on an inactive object does not play; that logs a warning.
  void Play();
  /// Ends the voice; IsPlaying is false afterwards.
  void Stop();
  /// Holds a playing voice; UnPause continues it. A paused source is not playing.
  void Pause();
  void UnPause();
  /// True while the voice sounds: not paused, not stopped, and (unless looping) not past the clip's end.
  bool IsPlaying() const;
  /// Sets `volume` (clamped to 0..1) and applies it to the playing voice.
  void SetVolume(float v);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  enum class Pending { None, Play, Stop };

  float EffectiveVolume(float globalVolume) const { return mute ? 0 : ClampVolume(volume) * globalVolume; }
  void StartVoice();
  void EndVoice();
  bool Activating() const;
  /// Forgets a voice that ended by itself and applies volume changes (called every frame).
  void SyncVoice(AudioDevice& device, float globalVolume);
  /// The device changed under the source; its voice is gone.
  void ForgetVoice();

  VoiceId voice_ = kNoVoice;
  float sentVolume_ = 0;  // last volume given to the device for voice_
  bool paused_ = false;
  Pending pending_ = Pending::None;
};

}  // namespace engine
