/*
 * Holds one process-wide pointer, not owned, which UsePrefs replaces and Prefs dereferences after
 * asserting it is set.
 */
#include "engine/prefs/Prefs.hpp"

#include <cassert>

namespace engine {
namespace {
PreferenceStorage* active = nullptr;
}  // namespace

PreferenceStorage& Prefs() {
  assert(active != nullptr && "no preference storage is active: call UsePrefs first");
  return *active;
}

void UsePrefs(PreferenceStorage* storage) { active = storage; }

}  // namespace engine
