/*
 * Enabling and disabling the component adds it to and removes it from AudioSystem's list, whose
 * front entry is the listener used.
 */
#include "engine/audio/AudioListener.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace engine {

ENGINE_COMPONENT(AudioListener) {}

void AudioListener::OnEnable() { AudioSystem::Get().Add(*this); }

void AudioListener::OnDisable() {
  if (AudioSystem* system = Engine::Current().FindSystem<AudioSystem>()) system->Remove(*this);
}

}  // namespace engine
