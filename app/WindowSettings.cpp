#include "app/WindowSettings.hpp"

#include <limits>

#include "game/persistence/PrefsStore.hpp"

namespace app {
namespace {

using game::PrefsStore;

// A value stored as another kind reads as the default; no window has a side or corner this far out.
constexpr int kUnreadable = std::numeric_limits<int>::min();

std::optional<int> StoredInt(const char* key) {
  const int value = PrefsStore::GetInt(key, kUnreadable);
  if (value == kUnreadable) return std::nullopt;
  return value;
}

}  // namespace

std::optional<engine::WindowPlacement> WindowSettings::Load() {
  const std::optional<int> x = StoredInt(X_KEY), y = StoredInt(Y_KEY), w = StoredInt(WIDTH_KEY),
                           h = StoredInt(HEIGHT_KEY);
  // A flag that is not a boolean reads as windowed and is stored again as one.
  const bool fullscreen = PrefsStore::GetBool(FULLSCREEN_KEY, false);
  if (!x || !y || !w || !h) return std::nullopt;
  return engine::WindowPlacement{{*x, *y, *w, *h}, fullscreen};
}

void WindowSettings::Save(const engine::WindowPlacement& placement) {
  PrefsStore::Transaction together;
  PrefsStore::SetInt(X_KEY, placement.rect.x);
  PrefsStore::SetInt(Y_KEY, placement.rect.y);
  PrefsStore::SetInt(WIDTH_KEY, placement.rect.width);
  PrefsStore::SetInt(HEIGHT_KEY, placement.rect.height);
  PrefsStore::SetBool(FULLSCREEN_KEY, placement.fullscreen);
  together.Commit();
}

}  // namespace app
