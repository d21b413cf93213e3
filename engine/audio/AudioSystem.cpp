/*
 * Routes sounds to the current device and keeps its voices in step with the engine. Sources and
 * listeners are held as plain pointers, so each must be removed before it is destroyed. Input runs
 * in a fixed order: advance the device, let sources drop ended voices, then discard finished
 * one-shots.
 */
#include "engine/audio/AudioSystem.hpp"

#include <algorithm>

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"

namespace engine {

// Starting from the current time keeps the first Advance from counting the time before this system
// existed.
AudioSystem::AudioSystem() : lastRealtime_(Engine::Current().RealtimeSinceStartup()) {}

AudioSystem::~AudioSystem() { device_->StopAll(); }

void AudioSystem::SetDevice(AudioDevice* device) {
  AudioDevice* next = device ? device : &silent_;
  // Installing the device already in use leaves its voices playing.
  if (next == device_) return;
  device_->StopAll();
  // Ids belong to the device that issued them, so sources and one-shots drop theirs before the
  // switch.
  for (AudioSource* s : sources_) s->ForgetVoice();
  oneShots_.clear();
  device_ = next;
}

void AudioSystem::SetGlobalVolume(float volume) {
  globalVolume_ = ClampVolume(volume);
  // The stored volume excludes the global factor, so changes do not add up: 0.8 at global 0.5
  // plays at 0.4 and returns to 0.8 at global 1.
  for (const OneShot& o : oneShots_) device_->SetVolume(o.voice, o.volume * globalVolume_);
  for (AudioSource* s : sources_) s->SyncVoice(*device_, globalVolume_);
}

VoiceId AudioSystem::PlayOneShot(std::shared_ptr<const AudioClip> clip, Vec3 position, float volume) {
  if (!clip) return kNoVoice;
  volume = ClampVolume(volume);
  const VoiceId voice = device_->Play(std::move(clip), volume * globalVolume_, false, position);
  if (voice != kNoVoice) oneShots_.push_back({voice, volume});
  return voice;
}

// The first step of the frame, so that game code asking IsPlaying sees the time passed since the
// last frame. Real time rather than the engine's clamped frame time: an output device keeps
// playing through a long frame.
void AudioSystem::Input() {
  const double now = Engine::Current().RealtimeSinceStartup();
  device_->Advance(now - lastRealtime_);
  lastRealtime_ = now;
  for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->SyncVoice(*device_, globalVolume_);
  std::erase_if(oneShots_, [this](const OneShot& o) { return !device_->IsPlaying(o.voice); });
}

void AudioSystem::Remove(AudioSource& source) { std::erase(sources_, &source); }

void AudioSystem::Add(AudioListener& listener) {
  listeners_.push_back(&listener);
  // The flag is not cleared when listeners leave, so the warning appears once per AudioSystem.
  if (listeners_.size() > 1 && !warnedListeners_) {
    warnedListeners_ = true;
    Log::Warning("more than one audio listener is enabled (\"" + listeners_.front()->Owner().Name() +
                 "\" and \"" + listener.Owner().Name() + "\"); only the first enabled one is used");
  }
}

// Erasing keeps the order, so when the front listener leaves, the next one enabled takes over.
void AudioSystem::Remove(AudioListener& listener) { std::erase(listeners_, &listener); }

}  // namespace engine
