// The whole game started on a saved-game file it cannot use: it starts anyway, sets the file aside,
// tells the player once on the menu, and what one mission then stores is the fresh game's alone.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/Log.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/persistence/CurrencyManagement.hpp"
#include "tests/e2e/MissionFixture.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, which the test rejects before it compares
// bytes.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Builds a real SQLite file with a table of the caller's own shape, bypassing the game's storage;
// sqlite3_exec runs the whole list of statements.
void WriteRaw(const fs::path& path, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// The saved game of a player far into the campaign, kept open while its log is copied (as a kill
// would leave it), so that the log can be planted beside another file.
std::string AdvancedGameLog(const fs::path& path) {
  test::World world(GameOptions(), path);
  game::MissionsGamePlay::SetCurrentMissionIndex(4);
  game::CurrencyManagement::Set(game::Currencies::Money, 99999);
  return ReadFile(path.string() + "-wal");
}

struct Broken {
  const char* name;
  std::function<void(const fs::path& path)> make;
  const char* setAside;  // "" the database itself, or the companion's suffix
};

std::size_t LogLinesWith(std::string_view text) {
  std::size_t n = 0;
  for (const auto& line : engine::Log::Lines()) n += line.text.find(text) != std::string::npos;
  return n;
}

TEST(StorageReset, TheGameStartsOnABrokenSavedGameSetsItAsideTellsThePlayerAndStoresOnlyTheNewGame) {
  const fs::path folder = test::TempPath("storage-reset");
  const fs::path path = folder / "prefs.db";
  const Broken cases[] = {
      {"text file", [](const fs::path& p) { WriteFile(p, "coins=99999\nmission=4\n"); }, ""},
      {"random bytes", [](const fs::path& p) { WriteFile(p, std::string(8192, '\x5a') + "\x01\x02"); }, ""},
      {"values in another layout",
       [](const fs::path& p) {
         WriteRaw(p, "CREATE TABLE prefs (k, v); INSERT INTO prefs VALUES ('Money', 99999)");
       },
       ""},
      {"table lacking its key constraint",
       [](const fs::path& p) {
         WriteRaw(p,
                  "CREATE TABLE prefs (key TEXT, kind INTEGER, value); INSERT INTO prefs VALUES ('Money', 0, "
                  "99999)");
       },
       ""},
      {"write-ahead log of another saved game",
       [&](const fs::path& p) {
         const std::string log = AdvancedGameLog(folder / "other.db");
         { test::World fresh(GameOptions(), p); }
         WriteFile(p.string() + "-wal", log);
       },
       "-wal"},
  };
  for (const Broken& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    c.make(path);
    const std::string bytes = ReadFile(path.string() + c.setAside);
    ASSERT_FALSE(bytes.empty());
    engine::Log::Clear();
    {
      test::World world(GameOptions(), path);
      // Said once in the log, as it is: a stray log goes and the saved game beside it is kept.
      EXPECT_EQ(
          LogLinesWith(*c.setAside == '\0' ? "starts from fresh storage" : "the saved progress is kept"), 1u);
      engine::SceneManager::LoadScene("Menu");
      world.StepSeconds(1);
      engine::GameObject* notice = world.Find("StorageNotice");
      ASSERT_NE(notice, nullptr);
      ASSERT_TRUE(notice->ActiveInHierarchy()) << "the menu shows the notice";
      EXPECT_EQ(notice->GetComponent<engine::Text>()->text.rfind("storage was reset: ", 0), 0u);
      world.StepSeconds(10);
      EXPECT_FALSE(notice->ActiveInHierarchy()) << "the notice goes after a few seconds";
      EXPECT_EQ(game::MissionsGamePlay::CurrentMissionIndex(), 0) << "nothing of the refused file is read";
      EXPECT_LT(game::CurrencyManagement::Get(game::Currencies::Money), 99999);
    }
    bool kept = false;
    for (const auto& entry : fs::directory_iterator(folder))
      kept = kept || (entry.path().filename().string().find(".corrupt-") != std::string::npos &&
                      ReadFile(entry.path()) == bytes);
    EXPECT_TRUE(kept) << "the refused file is kept beside the saved game";

    // One mission on the fresh storage; after a restart it holds that win and nothing else.
    {
      test::World world(GameOptions(), path);
      game::AutoplayBot bot;
      game::MissionsGamePlay::SetCurrentMissionIndex(0);
      engine::SceneManager::LoadScene("Game");
      world.Step();
      auto& run = *game::MissionsGamePlay::INSTENCE;
      for (int f = 0; f < 300 * 60 && !(run.PassUI && run.PassUI->ActiveSelf()); ++f) {
        bot.Drive(world.Engine());
        world.Step();
      }
      ASSERT_TRUE(run.PassUI && run.PassUI->ActiveSelf()) << "the first mission was not won";
      engine::SceneManager::LoadScene("Menu");
      world.StepSeconds(1);
      EXPECT_FALSE(world.Find("StorageNotice")->ActiveInHierarchy()) << "the notice is shown once per launch";
    }
    engine::Log::Clear();
    test::World world(GameOptions(), path);
    EXPECT_EQ(LogLinesWith(".corrupt-"), 0u) << "a sound file opens without a notice";
    EXPECT_EQ(game::MissionsGamePlay::CurrentMissionIndex(), 1);
    EXPECT_FALSE(engine::Assets().Load<game::MissionsList>("data/missions.json")->IsMissionLocked(1));
    const int coins = game::CurrencyManagement::Get(game::Currencies::Money);
    EXPECT_GT(coins, 0);
    EXPECT_LT(coins, 99999);
  }
}

}  // namespace
}  // namespace e2e
