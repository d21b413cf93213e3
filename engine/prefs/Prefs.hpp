#pragma once
// The storage that the game's preference reads and writes go to.
#include "engine/prefs/PreferenceStorage.hpp"

namespace engine {

/// The active preference storage. Calling it while none is active is a programmer error (asserts).
PreferenceStorage& Prefs();

/// Makes `storage` the active one (not owned; it must outlive its use), or none with nullptr.
void UsePrefs(PreferenceStorage* storage);

}  // namespace engine
