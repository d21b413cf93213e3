#pragma once
#include <memory>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/platform/AudioDevice.hpp"

namespace engine {

class AudioSource;
class AudioListener;

/// The engine's audio: the device sounds go to, the enabled sources and listeners (each
/// registers in OnEnable and leaves in OnDisable), the global volume and the one-shots. At the
/// start of every frame it advances the device's clock by the real time passed, forgets voices
/// that have ended and pushes volume changes to live voices.
class AudioSystem : public EngineSystem {
 public:
  AudioSystem();
  /// Stops every voice of the installed device (its sounds must not outlive the engine).
  ~AudioSystem() override;

  /// The running engine's audio system (created on first use).
  static AudioSystem& Get() { return Engine::Current().System<AudioSystem>(); }

  /// Installs a backend's device (not owned; it must outlive the engine or be removed first).
  /// Null goes back to the silent default device. Voices of the previous device are stopped and
  /// sources forget them, so install the device before scenes start playing.
  void SetDevice(AudioDevice* device);
  /// The device in use: the installed one, else a silent one that starts nothing.
  AudioDevice& Device() const { return *device_; }

  /// The one listener that counts: the first enabled of those enabled now, or nullptr.
  AudioListener* Listener() const { return listeners_.empty() ? nullptr : listeners_.front(); }

  /// Factor on every voice, 0..1 (clamped); 1 by default.
  float GlobalVolume() const { return globalVolume_; }
  void SetGlobalVolume(float volume);

  /// Plays `clip` once at world point `position` at `volume` (0..1) times the global volume; the
  /// voice frees itself when the clip ends. kNoVoice for a null clip.
  VoiceId PlayOneShot(std::shared_ptr<const AudioClip> clip, Vec3 position, float volume);

  /// The frame's first step: advances the device by the real time since the last frame.
  void Input() override;

  // Used by the components' OnEnable / OnDisable.
  void Add(AudioSource& source) { sources_.push_back(&source); }
  void Remove(AudioSource& source);
  void Add(AudioListener& listener);
  void Remove(AudioListener& listener);

 private:
  struct OneShot {
    VoiceId voice;
    float volume;  // before the global volume
  };

  AudioDevice silent_;
  AudioDevice* device_ = &silent_;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  std::vector<OneShot> oneShots_;
  float globalVolume_ = 1;
  double lastRealtime_;
  bool warnedListeners_ = false;
};

}  // namespace engine
