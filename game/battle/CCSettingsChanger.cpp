/*
 * Swaps the active lighting's ambient intensity on enable and restores the saved value on disable.
 */
#include "game/battle/CCSettingsChanger.hpp"

#include "engine/render/SceneLighting.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace game {

ENGINE_COMPONENT(CCSettingsChanger) { Field("targetIntensity", &CCSettingsChanger::targetIntensity); }

void CCSettingsChanger::OnEnable() {
  engine::SceneLighting* lighting = engine::SceneLighting::Active();
  if (!lighting) return;
  // Saved before the overwrite below; the other order would make OnDisable restore targetIntensity
  // instead.
  defaultIntensity = lighting->ambientIntensity;
  lighting->ambientIntensity = targetIntensity;
}

void CCSettingsChanger::OnDisable() {
  if (engine::SceneLighting* lighting = engine::SceneLighting::Active())
    lighting->ambientIntensity = defaultIntensity;
}

}  // namespace game
