/*
 * Forwards each call to the system that AudioSystem::Get() returns, so playing voices and the
 * global volume are kept there, not here.
 */
#include "engine/audio/Audio.hpp"

#include "engine/audio/AudioSystem.hpp"

namespace engine {

void Audio::PlayClipAtPoint(std::shared_ptr<const AudioClip> clip, Vec3 position, float volume) {
  AudioSystem::Get().PlayOneShot(std::move(clip), position, volume);
}

float Audio::Volume() { return AudioSystem::Get().GlobalVolume(); }
void Audio::SetVolume(float volume) { AudioSystem::Get().SetGlobalVolume(volume); }

}  // namespace engine
