/*
 * Looks a sound up by name in the manager's table and plays it at the position of the scene's
 * audio listener. Callers reach the table through a remembered manager, searched for again once
 * that one is gone.
 */
#include "game/audio/SFXManager.hpp"

#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/core/Engine.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace game {

ENGINE_RECORD(SoundEffect) {
  Field("soundID", &SoundEffect::soundID);
  Field("soundClip", &SoundEffect::soundClip);
  Field("volume", &SoundEffect::volume).Min(0).Max(1);
}
ENGINE_COMPONENT(SFXManager) {
  Field("effects", &SFXManager::effects);
  Method("PlaySFX", &SFXManager::PlaySFX);
}

namespace {
engine::Ref<SFXManager> instance;  // the manager found last
const engine::StaticReset reset([] { instance = nullptr; });
}  // namespace

SFXManager* SFXManager::Instance() {
  if (!instance) instance = engine::FindObjectOfType<SFXManager>();
  return instance.Get();
}

void SFXManager::PlaySFX(const std::string& id) {
  for (const SoundEffect& e : effects)
    if (e.soundID == id) {
      _Play(e.soundClip, e.volume);
      return;
    }
}

void SFXManager::_Play(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
  // Looked up for each sound, so a listener that came with a newly loaded scene is used at once.
  // With no listener, or an entry without a clip, the request is dropped silently.
  _listener = engine::FindObjectOfType<engine::AudioListener>();
  if (!_listener || !clip) return;
  engine::Audio::PlayClipAtPoint(clip, _listener->GetTransform().Position(), volume);
}

}  // namespace game
