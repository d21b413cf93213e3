// The gatehold executable as a player or a script launches it: its options, its seeds, and an
// installed copy moved to another folder.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <utility>

#include "engine/prefs/PreferenceStorage.hpp"
#include "tests/support/World.hpp"

namespace {

namespace fs = std::filesystem;

struct Result {
  int exitCode;
  std::string output;  // stdout and stderr together
};

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// Runs `exe` with `args` (already quoted where needed) and collects what it prints. A launch that
// misreads its options can run forever; it is stopped after two minutes.
Result Launch(const std::string& exe, const std::string& args, const std::string& env = "") {
  const std::string command = env + " timeout -k 5 120 " + Quoted(exe) + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, "cannot start " + command};
  std::string output;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

Result Game(const std::string& args, const std::string& env = "") { return Launch(GATEHOLD_EXE, args, env); }

// A headless autoplay run on a fresh database; the outcome line it printed.
std::string Autoplay(const std::string& exe, const std::string& extra = "") {
  static int runs = 0;
  const std::string db = test::TempPath("run" + std::to_string(++runs) + ".db");
  const Result r = Launch(exe, "--headless --autoplay --prefs " + Quoted(db) + " " + extra);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  std::smatch m;
  const std::regex outcome("(Won|Lost) mission=[^\n]* seed=[0-9]+");
  if (!std::regex_search(r.output, m, outcome)) {
    ADD_FAILURE() << "no outcome line in: " << r.output;
    return "";
  }
  return m.str();
}

std::string SeedOf(const std::string& outcome) { return outcome.substr(outcome.rfind("seed=") + 5); }

TEST(GameCommand, EveryLaunchDrawsItsOwnSeedAndASeedRepeatsARunExactly) {
  const std::string first = Autoplay(GATEHOLD_EXE);
  const std::string second = Autoplay(GATEHOLD_EXE);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(SeedOf(first), SeedOf(second)) << "two launches used the same seed";
  // The printed seed is the one the run used: giving it back repeats the run line for line.
  EXPECT_EQ(Autoplay(GATEHOLD_EXE, "--seed " + SeedOf(first)), first);
  EXPECT_EQ(Autoplay(GATEHOLD_EXE, "--seed 1"), Autoplay(GATEHOLD_EXE, "--seed 1"));
  // Different seeds lead to different runs (here: a different reward).
  const std::string one = Autoplay(GATEHOLD_EXE, "--seed 1");
  const std::string two = Autoplay(GATEHOLD_EXE, "--seed 2");
  EXPECT_NE(one.substr(0, one.rfind(" seed=")), two.substr(0, two.rfind(" seed=")));
}

TEST(GameCommand, BadArgumentsShowTheUsageAndFail) {
  const char* rows[] = {
      "--seed abc",
      "--seed -1",
      "--seed 4294967296",
      "--seed ' 5'",
      "--seed 5x",
      "--frames 0",
      "--frames 1.5",
      "--frames ''",
      "--frames 100000001",
      "--frames",
      "--max-seconds nan",
      "--max-seconds inf",
      "--max-seconds -3",
      "--max-seconds 1e3",
      "--scene Nowhere",
      "--scene",
      "--screenshot a.png nan",
      "--screenshot a.png inf",
      "--screenshot a.png -1",
      "--screenshot a.png",
      "--headless --screenshot a.png --frames 2",
      "--bogus",
      "--assets",
      "--prefs ''",
      "--window",
      "--window 800",
      "--window 800x",
      "--window x450",
      "--window 800X450",
      "--window 800x450x2",
      "--window -800x450",
      "--window ' 800x450'",
      "--window 319x450",
      "--window 800x179",
      "--window 16385x900",
      "--window 1e3x500",
      "--headless --window 800x450",
      "--headless --fullscreen",
      "--click",
      "--click MenuCanvas",
      "--click /",
      "--click /MenuCanvas//Popup",
      "--click /MenuCanvas/",
      "--headless --campaign --click /MenuCanvas",
      "--frame-time",
      "--frame-time 0",
      "--frame-time 1.5",
      "--frame-time nan",
      "--frame-time -0.02",
      "--headless --frame-time 0.02",
  };
  for (const char* args : rows) {
    SCOPED_TRACE(args);
    const Result r = Game(args);
    EXPECT_NE(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("usage: gatehold"), std::string::npos) << r.output;
  }
}

TEST(GameCommand, HelpListsEveryOption) {
  const Result r = Game("--help");
  EXPECT_EQ(r.exitCode, 0);
  for (const char* option :
       {"--headless", "--autoplay", "--scene", "--frames", "--max-seconds", "--seed", "--prefs", "--assets",
        "--screenshot", "--window", "--fullscreen", "--click", "--frame-time", "--help"})
    EXPECT_NE(r.output.find(option), std::string::npos) << option << " is missing from:\n" << r.output;
}

TEST(GameCommand, HeadlessRunsTheStartSceneForTheFramesAsked) {
  const std::string db = Quoted(test::TempPath("prefs.db"));
  struct Row {
    const char* args;
    const char* line;
  };
  const Row rows[] = {
      {"--headless --frames 30", "Stopped after 30 frames in scene Menu seed="},
      {"--headless --scene Game --frames 12 --seed 3", "Stopped after 12 frames in scene Game seed=3\n"},
      {"--headless --autoplay --frames 5", "Undecided after 5 frames seed="},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args);
    const Result r = Game(std::string(row.args) + " --prefs " + db);
    EXPECT_NE(r.output.find(row.line), std::string::npos) << r.output;
    EXPECT_EQ(r.exitCode, std::string(row.args).find("--autoplay") != std::string::npos ? 2 : 0);
  }
}

// Without --prefs a headless run keeps its saved game in the user's own data folder, private to the
// user, never in the shared temporary folder; a link planted in its place is not followed.
TEST(GameCommand, TheHeadlessSavedGameIsPrivateToTheUserAndNoPlantedLinkIsFollowed) {
  const fs::path home = test::TempPath("home");
  fs::remove_all(home);
  fs::create_directories(home);
  const std::string env = "env -u XDG_DATA_HOME HOME=" + Quoted(home.string());
  const Result r = Game("--headless --frames 3", env);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  const fs::path folder = home / ".local" / "share" / "gatehold";
  EXPECT_TRUE(fs::is_regular_file(folder / "autoplay.db")) << r.output;
  EXPECT_EQ(fs::status(folder).permissions() & (fs::perms::group_all | fs::perms::others_all),
            fs::perms::none);

  const fs::path victim = home / "victim.txt";
  std::ofstream(victim) << "someone else's file";
  fs::remove(folder / "autoplay.db");
  fs::create_symlink(victim, folder / "autoplay.db");
  const Result planted = Game("--headless --frames 3", env);
  EXPECT_NE(planted.exitCode, 0) << planted.output;
  EXPECT_NE(planted.output.find("symbolic link"), std::string::npos) << planted.output;
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "someone else's file");
}

// Where the per-user data folder cannot be used, the run ends naming what is wrong and where; a linked
// home folder is followed. Unwritable folders are unwritable for root too: its file overrides are dropped.
TEST(GameCommand, TheDataFolderSaysWhatIsWrongWithItAndALinkedHomeIsFollowed) {
  const fs::path root = test::TempPath("data");
  fs::remove_all(root);
  fs::create_directories(root / "disk" / "home");
  fs::create_symlink(root / "disk" / "home", root / "home");
  fs::create_directories(root / "locked");
  fs::permissions(root / "locked", fs::perms(0555));
  const std::string asUser =
      geteuid() == 0 ? "setpriv --bounding-set=-dac_override,-dac_read_search,-fowner " : "";
  struct Row {
    const char* name;
    std::string env;
    int exitCode;
    std::string says;
  };
  const Row rows[] = {
      {"relative HOME", "env -u XDG_DATA_HOME HOME=relative/home", 1,
       "HOME ('relative/home') is not an absolute path"},
      {"no HOME", "env -u XDG_DATA_HOME -u HOME", 1, "HOME is not set"},
      {"unwritable XDG_DATA_HOME", asUser + "env XDG_DATA_HOME=" + Quoted((root / "locked").string()), 1,
       Quoted((root / "locked").string()) + " is not writable"},
      {"linked HOME", "env -u XDG_DATA_HOME HOME=" + Quoted((root / "home").string()), 0,
       "Stopped after 3 frames"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Result r = Game("--headless --frames 3", row.env);
    EXPECT_EQ(r.exitCode, row.exitCode) << r.output;
    EXPECT_NE(r.output.find(row.says), std::string::npos) << r.output;
  }
  EXPECT_TRUE(fs::is_regular_file(root / "disk" / "home" / ".local" / "share" / "gatehold" / "autoplay.db"));
  fs::permissions(root / "locked", fs::perms(0755));
}

// The saved game at `db`, created as the game creates it, with rows written straight into the file as an
// old build or a hand edit could leave them (`rows`: the SQL list of (key, kind, value)).
void PlantRows(const std::string& db, const std::string& rows) {
  fs::remove(db);
  ASSERT_TRUE(engine::PreferenceStorage::Open(db).storage);
  sqlite3* file = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &file), SQLITE_OK);
  const std::string sql = "INSERT OR REPLACE INTO prefs VALUES " + rows;
  EXPECT_EQ(sqlite3_exec(file, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(file);
  sqlite3_close(file);
}

// The row under `key` as "kind|value", read straight from the file; empty when absent.
std::string StoredRow(const std::string& db, const std::string& key) {
  sqlite3* file = nullptr;
  std::string row;
  if (sqlite3_open_v2(db.c_str(), &file, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(file, "SELECT kind, value FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(stmt) == SQLITE_ROW) {
      const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
      row = std::to_string(sqlite3_column_int(stmt, 0)) + "|" + (value != nullptr ? value : "");
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(file);
  return row;
}

// A saved game holding, under a key the game reads as it starts, a value it cannot read (text where a
// boolean or a number belongs, another kind, a number beyond its kind, a damaged row) still starts, in
// the menu and in battle: the value reads as its default, the default is stored in its place (kind 0 int,
// 1 float, 2 text), and the log says so in one line naming the key and what it held.
TEST(GameCommand, AStoredValueTheGameCannotReadReadsAsItsDefaultAndTheGameStarts) {
  struct Row {
    const char* scene;
    const char* key;
    const char* planted;  // kind, value
    const char* shown;    // what the log line shows of it
    const char* stored;   // the row afterwards
  };
  const Row rows[] = {
      {"Menu", "nkasdl2w", "2, 'yes'", "\"yes\"", "2|true"},
      {"Menu", "nkasdl2w", "0, 1", "int 1", "2|true"},
      {"Menu", "sfa23fas", "2, ''", "\"\"", "2|false"},
      {"Menu", "sfa23fas", "2, '1'", "\"1\"", "2|false"},
      {"Menu", "sccfraw", "1, 1e300", "1e+300", "1|1.0"},
      {"Menu", "gfdsd3e", "2, '3'", "\"3\"", "0|5"},
      {"Menu", "gfdsd3efsd", "1, 2.5", "2.5", "0|3"},
      {"Game", "currentMission", "2, 'two'", "\"two\"", "0|0"},
      {"Game", "currentMission", "0, 99999999999", "99999999999", "0|0"},
      {"Game", "onasbfco8eh", "2, '1'", "\"1\"", "0|-1"},
      {"Game", "PISTOL_Damage", "7, 3", "damaged", "0|0"},
      {"Game", "SHRKT", "2, ''", "\"\"", "0|0"},
      {"Game", "currentPlayer", "0, 7", "int 7 as an int from 0", "0|0"},
  };
  const std::string db = test::TempPath("unreadable.db");
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.scene) + " " + row.key + " " + row.planted);
    PlantRows(db, std::string("('") + row.key + "', " + row.planted + ")");
    const std::string frames = std::string(row.scene) == "Menu" ? "30" : "60";
    const Result r = Game("--headless --scene " + std::string(row.scene) + " --frames " + frames +
                          " --prefs " + Quoted(db));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Stopped after " + frames + " frames in scene " + row.scene), std::string::npos)
        << r.output;
    EXPECT_EQ(StoredRow(db, row.key), row.stored);
    std::string lines;
    int count = 0;
    std::istringstream output(r.output);
    for (std::string line; std::getline(output, line);)
      if (line.find(std::string("\"") + row.key + "\"") != std::string::npos) {
        lines += line + "\n";
        ++count;
      }
    EXPECT_EQ(count, 1) << lines;
    EXPECT_NE(lines.find(row.shown), std::string::npos) << lines;
  }
}

// A new player whose first run is a mission (here the bot, straight into battle) starts from the starting
// balances: the reward comes on top of 500 coins. The balance is seeded once: the next mission adds to it.
TEST(GameCommand, AGameWhoseFirstRunIsAMissionStartsFromTheStartingBalances) {
  const std::string db = test::TempPath("first-run.db");
  int coins = 500;
  for (const char* seed : {"11", "12"}) {
    SCOPED_TRACE(seed);
    const Result r = Game("--headless --autoplay --seed " + std::string(seed) + " --prefs " + Quoted(db));
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.output, m, std::regex("(Won|Lost) mission=.* reward=([0-9]+)")))
        << r.output;
    coins += std::stoi(m[2]);
    EXPECT_EQ(StoredRow(db, "1601797866"), "0|" + std::to_string(coins)) << r.output;
  }
}

bool IsPng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char magic[8] = {};
  in.read(magic, sizeof magic);
  return in && std::string(magic + 1, 3) == "PNG";
}

TEST(GameCommand, AWindowQuitsAfterItsFramesAndTakesItsScreenshot) {
  if (!GATEHOLD_HAS_WINDOW) GTEST_SKIP() << "built without the window backend";
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run under xvfb-run)";
  // The GL driver keeps allocations past exit that leak checking cannot attribute.
  const std::string env = "ASAN_OPTIONS=detect_leaks=0";
  const std::string db = " --prefs " + Quoted(test::TempPath("prefs.db"));
  const std::string byFrames = test::TempPath("frames.png"), bySeconds = test::TempPath("seconds.png");
  const Result plain = Game("--frames 3" + db, env);
  EXPECT_EQ(plain.exitCode, 0) << plain.output;
  const Result shot = Game("--frames 5 --screenshot " + Quoted(byFrames) + db, env);
  EXPECT_EQ(shot.exitCode, 0) << shot.output;
  EXPECT_TRUE(IsPng(byFrames));
  const Result older = Game("--screenshot " + Quoted(bySeconds) + " 0.2" + db, env);
  EXPECT_EQ(older.exitCode, 0) << older.output;
  EXPECT_TRUE(IsPng(bySeconds));
}

// Where no display answers, the window build says which display it tried and fails, instead of
// running where no one sees it; --headless needs no display at all.
TEST(GameCommand, WithoutADisplayTheWindowSaysSoAndHeadlessRunsOn) {
  if (!GATEHOLD_HAS_WINDOW) GTEST_SKIP() << "built without the window backend";
  const std::string db = " --prefs " + Quoted(test::TempPath("nodisplay.db"));
  // :987 is a display no test server takes (xvfb-run -a counts up from :99).
  const struct {
    const char* env;
    const char* args;
    int exitCode;
    const char* says;
  } rows[] = {
      {"DISPLAY=:987", "--frames 3", 1, "gatehold: no display at :987\n"},
      {"DISPLAY=:987", "--autoplay --frames 3", 1, "gatehold: no display at :987\n"},
      {"-u DISPLAY", "--frames 3", 1, "gatehold: no display: DISPLAY is not set\n"},
      {"DISPLAY=:987", "--headless --frames 3", 0, "Stopped after 3 frames in scene Menu"},
      {"-u DISPLAY", "--headless --frames 3", 0, "Stopped after 3 frames in scene Menu"},
  };
  for (const auto& row : rows) {
    const std::string env =
        std::string("env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") + row.env + " ASAN_OPTIONS=detect_leaks=0";
    const Result r = Game(row.args + db, env);
    EXPECT_EQ(r.exitCode, row.exitCode) << row.env << " " << row.args << ": " << r.output;
    EXPECT_NE(r.output.find(row.says), std::string::npos) << row.env << " " << row.args << ": " << r.output;
  }
}

// Fonts and sounds come from the --assets folder like every other data file and go through the
// same checks: a damaged font or a pipe in a file's place ends the launch naming the file, where
// a pipe would otherwise stall the loader and a cut font crash it.
TEST(GameCommand, ADamagedFontOrAPipeInTheAssetsFolderIsRefusedByName) {
  const bool window = GATEHOLD_HAS_WINDOW && std::getenv("DISPLAY");
  const fs::path shippedFont = fs::path(GATEHOLD_BUILD_DIR) / "assets" / "fonts" / "DejaVuSans.ttf";
  const struct {
    const char* file;  // below the assets folder
    bool pipe;         // else the game's font cut after its first 5000 bytes
    bool needsWindow;
    const char* says;  // after the file's path
  } rows[] = {
      {"fonts/DejaVuSans.ttf", false, true, ": not a font that can be read: table 'GDEF'"},
      {"fonts/DejaVuSans-Bold.ttf", true, true, ": a pipe, not a file to read"},
      {"sounds/menu_music.ogg", true, false, ": a pipe, not a file to read"},
  };
  int n = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    if (row.needsWindow && !window) continue;
    const fs::path assets = fs::path(test::TempPath("assets" + std::to_string(n++)));
    fs::remove_all(assets);
    const fs::path file = assets / row.file;
    fs::create_directories(file.parent_path());
    if (row.pipe) {
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    } else {
      std::ifstream in(shippedFont, std::ios::binary);
      std::string cut(5000, '\0');
      in.read(cut.data(), static_cast<std::streamsize>(cut.size()));
      std::ofstream(file, std::ios::binary) << cut;
    }
    const std::string args = std::string(row.needsWindow ? "" : "--headless ") + "--frames 3 --assets " +
                             Quoted(assets.string()) + " --prefs " + Quoted(test::TempPath("assets.db"));
    const Result r = Game(args, "ASAN_OPTIONS=detect_leaks=0");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find(file.string() + row.says), std::string::npos) << r.output;
  }
}

// Width and height of a PNG file, from its header; 0 x 0 when it is none.
std::pair<int, int> PngSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  if (!in) return {0, 0};
  const auto big = [&](int at) {
    return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
  };
  return {big(16), big(20)};
}

// --click presses the game's own buttons as a player would: only once they show with nothing over
// them (the splash, the consent popup), in turn; one that never could be pressed fails the run.
TEST(GameCommand, ClicksPressTheGamesButtonsOnceNothingCoversThem) {
  struct Row {
    const char* name;
    const char* clicks;
    int exitCode;
    const char* consent;  // the stored acceptance afterwards; "" when none
  };
  const Row rows[] = {
      {"accept after the splash", "--click /MenuCanvas/Popup/Panel/AcceptButton", 0, "true"},
      {"accept, then a screen",
       "--click /MenuCanvas/Popup/Panel/AcceptButton --click /MenuCanvas/MainMenuScreen/SettingsButton", 0,
       "true"},
      {"a screen under the consent popup", "--click /MenuCanvas/MainMenuScreen/SettingsButton", 1, ""},
      {"no such object", "--click /MenuCanvas/Popup/Panel/Nothing", 1, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string db = test::TempPath("clicks.db");
    fs::remove(db);
    const Result r = Game(std::string("--headless --frames 700 --prefs ") + Quoted(db) + " " + row.clicks);
    EXPECT_EQ(r.exitCode, row.exitCode) << r.output;
    if (row.exitCode != 0) {
      EXPECT_NE(r.output.find("never clicked"), std::string::npos) << r.output;
    }
    engine::PreferenceStorage::OpenResult opened = engine::PreferenceStorage::Open(db);
    ASSERT_TRUE(opened.storage) << opened.message;
    EXPECT_EQ(opened.storage->GetString("sfa23fas", ""), row.consent);
  }
}

// The game as a player first launches it on the screens they have (each an X server of its own): the
// window is the largest 16:9 size the screen holds, so nothing of it is cut off.
TEST(GameCommand, AFirstLaunchOpensTheLargest16x9WindowTheScreenHolds) {
  if (!GATEHOLD_HAS_WINDOW) GTEST_SKIP() << "built without the window backend";
  if (std::system("command -v xvfb-run >/dev/null") != 0) GTEST_SKIP() << "no xvfb-run to start an X server";
  struct Row {
    const char* screen;
    const char* args;
    int width, height;
  };
  const Row rows[] = {{"1024x768", "", 1024, 576},
                      {"1366x768", "", 1360, 765},
                      {"800x1280", "", 800, 450},
                      {"1024x768", "--fullscreen", 1024, 768}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.screen) + " " + row.args);
    const std::string db = test::TempPath("first.db"), shot = test::TempPath("first.png");
    fs::remove(db);
    const Result r =
        Launch("xvfb-run",
               "-a -s '-screen 0 " + std::string(row.screen) + "x24' " + Quoted(GATEHOLD_EXE) + " " +
                   row.args + " --frames 2 --prefs " + Quoted(db) + " --screenshot " + Quoted(shot),
               "ASAN_OPTIONS=detect_leaks=0");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(PngSize(shot), std::make_pair(row.width, row.height));
  }
}

// With a fixed frame time a seeded windowed run draws the same picture every time. Each run has an X
// server of its own: on a shared one, other windows coming and going under the pointer are real
// mouse input to the game.
TEST(GameCommand, AFixedFrameTimeRepeatsAWindowedRunPictureForPicture) {
  if (!GATEHOLD_HAS_WINDOW) GTEST_SKIP() << "built without the window backend";
  if (std::system("command -v xvfb-run >/dev/null") != 0) GTEST_SKIP() << "no xvfb-run to start an X server";
  std::string pictures[2];
  for (int run = 0; run < 2; ++run) {
    const std::string db = test::TempPath("repeat.db"), shot = test::TempPath("repeat.png");
    fs::remove(db);
    const Result r =
        Launch("xvfb-run",
               "-a -s '-screen 0 640x360x24' " + Quoted(GATEHOLD_EXE) +
                   " --autoplay --seed 3 --frame-time 0.05 --frames 60 --window 480x270 --prefs " +
                   Quoted(db) + " --screenshot " + Quoted(shot),
               "ASAN_OPTIONS=detect_leaks=0");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(shot, std::ios::binary);
    pictures[run].assign(std::istreambuf_iterator<char>(in), {});
  }
  EXPECT_FALSE(pictures[0].empty());
  EXPECT_TRUE(pictures[0] == pictures[1])
      << "two runs with the same seed and frame time drew different pictures";
}

// The window opens at the size asked for at launch, then where it was left; a stored place no screen
// can hold, and a fullscreen flag that is not a boolean, neither stop the game nor stay.
TEST(GameCommand, TheWindowKeepsItsPlaceBetweenLaunchesAndForgetsOneNoScreenHolds) {
  if (!GATEHOLD_HAS_WINDOW) GTEST_SKIP() << "built without the window backend";
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run under xvfb-run)";
  const std::string env = "ASAN_OPTIONS=detect_leaks=0";
  const std::string db = test::TempPath("window.db"), shot = test::TempPath("window.png");
  fs::remove(db);
  const auto store = [&](int x, int y, int width, int height, const char* fullscreen) {
    engine::PreferenceStorage::OpenResult opened = engine::PreferenceStorage::Open(db);
    ASSERT_TRUE(opened.storage) << opened.message;
    opened.storage->SetInt("wpk7xqo", x);
    opened.storage->SetInt("wpk7yzu", y);
    opened.storage->SetInt("wpk7wdr", width);
    opened.storage->SetInt("wpk7hgt", height);
    opened.storage->SetString("wpk7fsn", fullscreen);
  };
  struct Row {
    const char* name;
    std::function<void()> before;
    const char* args;
    int width, height;  // of the screenshot; 0 x 0: any 16:9 size but the stored one
  };
  const Row rows[] = {
      {"asked at launch", [] {}, "--window 800x450", 800, 450},
      {"left there last time", [] {}, "", 800, 450},
      {"stored by hand", [&] { store(20, 30, 640, 400, "false"); }, "", 640, 400},
      {"stored beyond every screen", [&] { store(40000, 30, 640, 400, "false"); }, "", 0, 0},
      {"fullscreen flag unreadable", [&] { store(20, 30, 640, 400, "yes"); }, "", 640, 400},
      {"asked again", [] {}, "--window 960x540", 960, 540},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.before();
    fs::remove(shot);
    const Result r = Game(
        std::string(row.args) + " --frames 3 --screenshot " + Quoted(shot) + " --prefs " + Quoted(db), env);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto [width, height] = PngSize(shot);
    if (row.width > 0) {
      EXPECT_EQ(width, row.width);
      EXPECT_EQ(height, row.height);
    } else {
      EXPECT_NE(width, 640);
      EXPECT_EQ(width * 9, height * 16) << width << "x" << height;
    }
    // What the window was is stored again as a boolean the next launch reads.
    engine::PreferenceStorage::OpenResult opened = engine::PreferenceStorage::Open(db);
    ASSERT_TRUE(opened.storage) << opened.message;
    EXPECT_EQ(opened.storage->GetString("wpk7fsn", ""), "false");
  }
}

// The installed folder is moved (the install location no longer exists) and still plays the same
// game as the build tree; the executable alone, without its folder, refuses to guess.
TEST(GameCommand, AnInstalledCopyPlaysFromWhereverItIsMoved) {
  const fs::path root = fs::path(test::TempPath("install"));
  const fs::path installed = root / "installed", moved = root / "moved", alone = root / "alone";
  const Result install = Launch(
      GATEHOLD_CMAKE, "--install " + Quoted(GATEHOLD_BUILD_DIR) + " --prefix " + Quoted(installed.string()));
  ASSERT_EQ(install.exitCode, 0) << install.output;
  fs::rename(installed, moved);
  for (const char* part :
       {"gatehold", "assets/scenes/game.json", "assets/sounds/success.wav", "assets/sprites/coin.png",
        GATEHOLD_HAS_WINDOW ? "assets/fonts/DejaVuSans.ttf" : ""})
    EXPECT_TRUE(fs::exists(moved / part)) << part << " was not installed";

  const std::string reference = Autoplay(GATEHOLD_EXE, "--seed 7");
  ASSERT_FALSE(reference.empty());
  EXPECT_EQ(Autoplay((moved / "gatehold").string(), "--seed 7"), reference);

  fs::create_directories(alone);
  fs::copy_file(moved / "gatehold", alone / "gatehold");
  const Result lost = Launch((alone / "gatehold").string(), "--headless --autoplay --frames 5");
  EXPECT_NE(lost.exitCode, 0);
  EXPECT_NE(lost.output.find("no assets folder beside the executable"), std::string::npos) << lost.output;
  EXPECT_EQ(
      Autoplay((alone / "gatehold").string(), "--seed 7 --assets " + Quoted((moved / "assets").string())),
      reference);
}

}  // namespace
