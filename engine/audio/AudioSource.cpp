/*
 * Ties a source to at most one device voice. Play, OnEnable and the volume calls act on it
 * directly, while AudioSystem calls SyncVoice every frame to drop a voice that ended by itself and
 * pass on changed volumes. Calls made during activation are parked in pending_ until OnEnable
 * settles them. paused_ is true only while voice_ names a held voice.
 */
#include "engine/audio/AudioSource.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace engine {

ENGINE_COMPONENT(AudioSource) {
  Field("clip", &AudioSource::clip);
  Field("volume", &AudioSource::volume);
  Field("loop", &AudioSource::loop);
  Field("playOnAwake", &AudioSource::playOnAwake);
  Field("mute", &AudioSource::mute);
  Method("Play", &AudioSource::Play);
  Method("Stop", &AudioSource::Stop);
  Method("Pause", &AudioSource::Pause);
  Method("UnPause", &AudioSource::UnPause);
}

// Enabled on an active object but not yet through OnEnable: another component of the same object
// is reacting to the activation first.
bool AudioSource::Activating() const {
  return !IsActiveAndEnabled() && Enabled() && Owner().ActiveInHierarchy();
}

void AudioSource::OnEnable() {
  AudioSystem::Get().Add(*this);
  // A pending Stop fails both tests, so it suppresses playOnAwake; a pending Play starts the clip
  // even when playOnAwake is false.
  const bool play = pending_ == Pending::Play || (pending_ == Pending::None && playOnAwake);
  pending_ = Pending::None;
  if (play) StartVoice();
}

void AudioSource::OnDisable() {
  pending_ = Pending::None;
  EndVoice();
  // FindSystem can return null, whereas Get would create the system just to leave it.
  if (AudioSystem* system = Engine::Current().FindSystem<AudioSystem>()) system->Remove(*this);
}

void AudioSource::Play() {
  if (IsActiveAndEnabled()) {
    StartVoice();
  } else if (Activating()) {
    pending_ = Pending::Play;
  } else {
    Log::Warning("AudioSource on \"" + Owner().Name() + "\": cannot play while disabled or inactive");
  }
}

void AudioSource::Stop() {
  if (Activating()) pending_ = Pending::Stop;
  EndVoice();
}

void AudioSource::Pause() {
  if (voice_ == kNoVoice || paused_) return;
  AudioDevice& device = AudioSystem::Get().Device();
  // A clip that ended since the last frame must not be marked paused: SyncVoice skips its ended
  // check for paused voices and would keep the dead id.
  if (!device.IsPlaying(voice_)) return;
  device.Pause(voice_);
  paused_ = true;
}

void AudioSource::UnPause() {
  if (voice_ == kNoVoice || !paused_) return;
  AudioSystem::Get().Device().Resume(voice_);
  paused_ = false;
}

bool AudioSource::IsPlaying() const {
  return voice_ != kNoVoice && !paused_ && AudioSystem::Get().Device().IsPlaying(voice_);
}

void AudioSource::SetVolume(float v) {
  volume = ClampVolume(v);
  if (voice_ != kNoVoice) {
    AudioSystem& system = AudioSystem::Get();
    SyncVoice(system.Device(), system.GlobalVolume());
  }
}

void AudioSource::StartVoice() {
  EndVoice();
  if (!clip) return;
  AudioSystem& system = AudioSystem::Get();
  sentVolume_ = EffectiveVolume(system.GlobalVolume());
  voice_ = system.Device().Play(clip, sentVolume_, loop, std::nullopt);
}

void AudioSource::EndVoice() {
  if (voice_ != kNoVoice)
    if (AudioSystem* system = Engine::Current().FindSystem<AudioSystem>()) system->Device().Stop(voice_);
  voice_ = kNoVoice;
  paused_ = false;
}

void AudioSource::SyncVoice(AudioDevice& device, float globalVolume) {
  if (voice_ == kNoVoice) return;
  // A held voice also reads as not playing, so without the paused_ test it would be forgotten and
  // UnPause would have nothing to resume.
  if (!paused_ && !device.IsPlaying(voice_)) {
    voice_ = kNoVoice;
    return;
  }
  // Volume 0.5 under a global volume of 0.5 gives 0.25, and mute gives 0; the device is called
  // only when the result differs from the last one sent.
  const float v = EffectiveVolume(globalVolume);
  if (v != sentVolume_) {
    device.SetVolume(voice_, v);
    sentVolume_ = v;
  }
}

// Stops nothing itself: SetDevice has already silenced the old device, and the id must not reach
// the new one.
void AudioSource::ForgetVoice() {
  voice_ = kNoVoice;
  paused_ = false;
}

}  // namespace engine
