// Arbitrary bytes as the saved-game database, opened as the game opens it at start-up. The open may
// refuse the file or set it aside for a fresh one, but never crash; once open, every value the game
// stores reads as a value (a value it cannot use as its default, stored in its place), and a write
// that reports success reads back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/prefs/Prefs.hpp"
#include "game/persistence/PrefsStore.hpp"

namespace {

namespace fs = std::filesystem;

// Keys of a finished campaign (coins, diamonds, guns, upgrades, outfit, missions), each of the
// three stored kinds, so that mutations of the seed files change values the game reads.
constexpr const char* kIntKeys[] = {"1601797866",     "597646743", "CANNON_Damage", "HELSNK",
                                    "currentMission", "gfdsd3e",   "onasbfco8eh"};
constexpr const char* kBoolKeys[] = {"RIFLE", "mission1", "mission12"};

// Reads each key as the game does. A read with a default never throws, whatever the file held, and
// leaves a value that it gives back: the second read gives what the first did.
void ReadAsTheGame() {
  using game::PrefsStore;
  for (const char* key : kIntKeys) {
    PrefsStore::HasKey(key);
    const int first = PrefsStore::GetInt(key, -1);
    if (PrefsStore::GetInt(key, -1) != first) std::abort();
    const int level = PrefsStore::GetInt(key, 0, 0, 10);
    if (level < 0 || level > 10 || PrefsStore::GetInt(key, 0, 0, 10) != level) std::abort();
  }
  for (const char* key : kBoolKeys) {
    PrefsStore::GetString(key, "?");
    const bool first = PrefsStore::GetBool(key, false);
    if (PrefsStore::GetBool(key, false) != first) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::SetEcho(false), true);
  (void)quiet;
  // One folder per fuzzing process; whatever the open sets aside beside the file goes with it.
  static const fs::path folder =
      fs::temp_directory_path() / ("gatehold-fuzz-prefs-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path path = folder / "prefs.db";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  engine::PreferenceStorage::OpenResult opened = engine::PreferenceStorage::Open(path);
  if (opened.storage) {
    engine::UsePrefs(opened.storage.get());
    ReadAsTheGame();
    engine::PreferenceStorage& storage = *opened.storage;
    if (storage.SetInt("currentMission", 3) && storage.GetInt("currentMission", -1) != 3) std::abort();
    if (storage.SetString("mission2", "true") && storage.GetString("mission2", "") != "true") std::abort();
    engine::UsePrefs(nullptr);
  }
  opened.storage.reset();
  engine::Log::Clear();
  fs::remove_all(folder);
  return 0;
}
