/*
 * Derives a scale and a root frame in reference units from the current screen size, and registers
 * the canvas with UiSystem on enable and unregisters it on disable.
 */
#include "engine/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

ENGINE_COMPONENT(Canvas) {
  Field("referenceResolution", &Canvas::referenceResolution);
  Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  Field("sortingOrder", &Canvas::sortingOrder);
}

float Canvas::ScaleFactorFor(Vec2 screen, Vec2 reference, float match) {
  // A zero or negative size has no usable logarithm, and RootFrame divides by the result, so fall
  // back to 1.
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
  // Averaging the logarithms keeps a wide and a tall screen of the same area at the same scale.
  const float t = std::clamp(match, 0.0f, 1.0f);
  const float logWidth = std::log2(screen.x / reference.x);
  const float logHeight = std::log2(screen.y / reference.y);
  // A 3840x1080 screen against 1920x1080 gives logs 1 and 0; match 0.5 blends them to 0.5, a scale
  // of about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * t);
}

float Canvas::ScaleFactor() const {
  return ScaleFactorFor(Engine::Current().GetPlatform().ScreenSize(), referenceResolution,
                        matchWidthOrHeight);
}

UiFrame Canvas::RootFrame() const {
  const float s = ScaleFactor();
  UiFrame f;
  f.size = Engine::Current().GetPlatform().ScreenSize() / s;
  f.scale = Vec2(s);
  return f;
}

bool Canvas::IsRootCanvas() const {
  // Starts at the parent, since this object's own Canvas would otherwise count as an ancestor.
  for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
    if (t->Owner().GetComponent<Canvas>()) return false;
  return true;
}

void Canvas::OnEnable() { UiSystem::Get().Register(*this); }
void Canvas::OnDisable() { UiSystem::Get().Unregister(*this); }

}  // namespace engine
