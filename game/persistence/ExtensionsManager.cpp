/*
 * Shortcuts for finding objects and UI components in a scene subtree, plus number and time
 * conversions that hold no state; the Transform overloads forward to the GameObject ones.
 */
#include "game/persistence/ExtensionsManager.hpp"

#include <cfenv>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace game {

engine::Transform* ExtensionsManager::FindX(engine::Transform& root, std::string_view name) {
  return root.FindDescendant(name);
}

engine::Text* ExtensionsManager::UIText(engine::Transform& t) { return UIText(t.Owner()); }
engine::Text* ExtensionsManager::UIText(engine::GameObject& o) {
  return o.GetComponentInChildren<engine::Text>();
}
engine::Image* ExtensionsManager::UIImage(engine::Transform& t) { return UIImage(t.Owner()); }
engine::Image* ExtensionsManager::UIImage(engine::GameObject& o) {
  return o.GetComponentInChildren<engine::Image>();
}
engine::Button* ExtensionsManager::UIButton(engine::Transform& t) { return UIButton(t.Owner()); }
engine::Button* ExtensionsManager::UIButton(engine::GameObject& o) {
  return o.GetComponentInChildren<engine::Button>();
}

int ExtensionsManager::ToInt(float value) {
  // nearbyint honours the rounding mode, which is round-half-to-even unless someone changed it.
  const int mode = std::fegetround();
  // The caller's rounding mode is changed only for this call and put back before returning.
  std::fesetround(FE_TONEAREST);
  const float r = std::nearbyint(value);
  std::fesetround(mode);
  // The rounded value must fit an int, as the cast is undefined otherwise.
  return static_cast<int>(r);
}

// Exact for magnitudes up to 16777216; 16777217 has no float of its own.
float ExtensionsManager::ToFloat(int value) { return static_cast<float>(value); }

std::tm ExtensionsManager::UnixTimeStampToDateTime(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  // localtime_r fills the caller's struct, where localtime would return a shared buffer.
  localtime_r(&t, &local);
  return local;
}

}  // namespace game
