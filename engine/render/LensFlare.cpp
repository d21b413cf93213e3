/*
 * Registers the flare's loadable fields and keeps the flare in the RenderSystem's list while
 * enabled; shown is not registered, being per-frame renderer state.
 */
#include "engine/render/LensFlare.hpp"

#include "engine/render/RenderSystem.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace engine {

ENGINE_COMPONENT(LensFlare) {
  Field("brightness", &LensFlare::brightness);
  Field("color", &LensFlare::color);
  Field("fadeSpeed", &LensFlare::fadeSpeed);
}

void LensFlare::OnEnable() { Engine::Current().System<RenderSystem>().Add(*this); }
void LensFlare::OnDisable() { Engine::Current().System<RenderSystem>().Remove(*this); }

}  // namespace engine
