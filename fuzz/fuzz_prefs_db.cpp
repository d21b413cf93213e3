// Arbitrary bytes as the saved-game database, opened as the game opens it at start-up. The open may
// refuse the file or set it aside for a fresh one, but never crash; once open, every value the game
// stores reads as a value or a FormatError, and a write that reports success reads back.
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
constexpr const char* kKeys[] = {"1601797866",     "597646743", "RIFLE",     "CANNON_Damage", "HELSNK",
                                 "currentMission", "mission1",  "mission12", "gfdsd3e",       "onasbfco8eh"};

void ReadAsTheGameMay(const std::string& key) {
  using game::PrefsStore;
  PrefsStore::HasKey(key);
  PrefsStore::GetInt(key, -1);
  PrefsStore::GetFloat(key, -1);
  PrefsStore::GetString(key, "?");
  try {
    PrefsStore::GetBool(key, false);
  } catch (const game::FormatError&) {
  }
  try {
    PrefsStore::GetLong(key, 0);
  } catch (const game::FormatError&) {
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
    for (const char* key : kKeys) ReadAsTheGameMay(key);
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
