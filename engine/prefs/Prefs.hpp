#pragma once
// The storage that the game's preference reads and writes go to.
#include <filesystem>
#include <memory>

#include "engine/prefs/PreferenceStorage.hpp"

namespace engine {

/// The storage game code reads and writes: the one made active with UsePrefs, else the running engine's
/// (the saved game handed in EngineOptions::prefs, or one in memory that keeps nothing on disk). Changes
/// the engine's storage could not take are tried again at the end of a frame, at most once a second and
/// without waiting for another process's lock. Calling it with neither is a programmer error (asserts).
PreferenceStorage& Prefs();

/// Makes `storage` the active one in place of the running engine's (not owned; it must outlive its use),
/// until UsePrefs(nullptr) or until an engine starts or ends.
void UsePrefs(PreferenceStorage* storage);

/// Opens the saved game at `path` as the game does (see PreferenceStorage::Open): throws
/// std::runtime_error with the reason, naming the path, when it cannot, and logs what was set aside.
std::unique_ptr<PreferenceStorage> OpenPrefs(const std::filesystem::path& path);

}  // namespace engine
