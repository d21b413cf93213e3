#include "game/audio/SceneMusic.hpp"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Engine.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace game {

ENGINE_COMPONENT(SceneMusic) {
  Field("clip", &SceneMusic::clip);
  Field("volume", &SceneMusic::volume).Min(0.0f).Max(1.0f);
}

namespace {
// Enabled requests, oldest first; each leaves the list when it is disabled (or destroyed).
std::vector<const SceneMusic*>& Requests() {
  static std::vector<const SceneMusic*> enabled;
  return enabled;
}
const engine::StaticReset reset([] { Requests().clear(); });
}  // namespace

const SceneMusic* SceneMusic::Current() { return Requests().empty() ? nullptr : Requests().back(); }

void SceneMusic::OnEnable() { Requests().push_back(this); }

void SceneMusic::OnDisable() { std::erase(Requests(), this); }

}  // namespace game
