/*
 * Turns the screen's safe area into the scale and frame used to lay out a canvas's content.
 * RootFrame and ScaleFactor both pass the size from SafeArea through ScaleFactorFor, so they agree
 * on the scale. Enabling a canvas registers it with UiSystem and disabling unregisters it, nested
 * canvases included.
 */
#include "engine/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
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
  // A zero size would otherwise reach the divisions and logarithms below; 1 also keeps RootFrame's
  // division by the scale finite.
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
  // Averaging the logarithms keeps a wide and a tall screen of the same area at the same scale.
  const float t = std::clamp(match, 0.0f, 1.0f);
  const float logWidth = std::log2(screen.x / reference.x);
  const float logHeight = std::log2(screen.y / reference.y);
  // For 3840x1080 against 1920x1080 the logarithms are 1 and 0, so a match of 0.5 gives 2^0.5,
  // about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * t);
}

namespace {
bool warnedInsets = false;
const StaticReset reset([] { warnedInsets = false; });
}  // namespace

// Insets that would leave no room (or are negative) are a backend's mistake: the UI then keeps
// to the whole screen rather than vanish, and says so once.
Rect Canvas::SafeArea() {
  const Platform& platform = Engine::Current().GetPlatform();
  const Vec2 screen = platform.ScreenSize();
  const ScreenInsets in = platform.SafeAreaInsets();
  const Rect safe{in.left, in.bottom, screen.x - in.left - in.right, screen.y - in.bottom - in.top};
  if (in.left >= 0 && in.right >= 0 && in.bottom >= 0 && in.top >= 0 && safe.width > 0 && safe.height > 0)
    return safe;
  // All-zero insets get here only when the screen itself has no area, which is not worth a
  // warning.
  if (!warnedInsets && (in.left != 0 || in.right != 0 || in.bottom != 0 || in.top != 0)) {
    warnedInsets = true;
    Log::Warning("safe-area insets (left " + std::to_string(in.left) + ", right " + std::to_string(in.right) +
                 ", bottom " + std::to_string(in.bottom) + ", top " + std::to_string(in.top) +
                 ") do not fit the screen; the UI uses the whole screen");
  }
  return {0, 0, screen.x, screen.y};
}

float Canvas::ScaleFactor() const {
  return ScaleFactorFor(SafeArea().Size(), referenceResolution, matchWidthOrHeight);
}

UiFrame Canvas::RootFrame() const {
  const Rect safe = SafeArea();
  const float s = ScaleFactorFor(safe.Size(), referenceResolution, matchWidthOrHeight);
  UiFrame f;
  // Size is in reference units but offset stays in pixels: 3840x2160 at scale 2 gives 1920x1080.
  f.size = safe.Size() / s;
  f.scale = Vec2(s);
  f.offset = safe.Min();
  return f;
}

bool Canvas::IsRootCanvas() const {
  // Starts at the parent, so this canvas does not count itself.
  for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
    if (t->Owner().GetComponent<Canvas>()) return false;
  return true;
}

void Canvas::OnEnable() { UiSystem::Get().Register(*this); }
void Canvas::OnDisable() { UiSystem::Get().Unregister(*this); }

}  // namespace engine
