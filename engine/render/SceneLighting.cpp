/*
 * Publishes a scene's light, fog and sky settings and computes the values drawn from them.
 * Enabling puts the component on the RenderSystem's list, from which Active picks; the other
 * calculations use this object's fields alone, apart from the exposure a sky material may supply.
 */
#include "engine/render/SceneLighting.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderSystem.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace engine {

ENGINE_COMPONENT(SceneLighting) {
  Field("ambientColor", &SceneLighting::ambientColor);
  Field("ambientIntensity", &SceneLighting::ambientIntensity);
  Field("fog", &SceneLighting::fog);
  Field("fogColor", &SceneLighting::fogColor);
  Field("fogDensity", &SceneLighting::fogDensity).Min(0);
  Field("fogStart", &SceneLighting::fogStart).Min(0);
  Field("skyTopColor", &SceneLighting::skyTopColor);
  Field("skyBottomColor", &SceneLighting::skyBottomColor);
  Field("skyExposure", &SceneLighting::skyExposure);
  Field("skyMaterial", &SceneLighting::skyMaterial);
  Field("sunDirection", &SceneLighting::sunDirection);
  Field("sunColor", &SceneLighting::sunColor);
  Field("sunIntensity", &SceneLighting::sunIntensity);
}

SceneLighting* SceneLighting::Active() {
  const auto& all = Engine::Current().System<RenderSystem>().Lightings();
  // When the front one is disabled, the one enabled next after it takes over.
  return all.empty() ? nullptr : all.front();
}

float SceneLighting::SkyExposure() const {
  return skyMaterial ? skyMaterial->GetFloat("_Exposure", skyExposure) : skyExposure;
}

Color SceneLighting::Ambient() const {
  return {ambientColor.r * ambientIntensity, ambientColor.g * ambientIntensity,
          ambientColor.b * ambientIntensity, 1};
}

float SceneLighting::FogVisibility(float distance) const {
  if (!fog) return 1;
  // With density 0.02, start 10 and distance 60, d is 1 and exp(-1) leaves about 0.37. Nearer than
  // fogStart the max gives 0, so the result is 1.
  const float d = fogDensity * std::max(0.0f, distance - fogStart);
  return std::clamp(std::exp(-d * d), 0.0f, 1.0f);
}

void SceneLighting::OnEnable() { Engine::Current().System<RenderSystem>().Add(*this); }
void SceneLighting::OnDisable() { Engine::Current().System<RenderSystem>().Remove(*this); }

}  // namespace engine
