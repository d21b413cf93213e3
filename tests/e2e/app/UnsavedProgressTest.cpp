// Headless runs whose progress cannot be stored, and runs that are killed: what they print and how they
// end. The game's executable is started and, in a run, meets a full disk or a kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Faults.hpp"
#include "tests/support/World.hpp"

namespace {

namespace fs = std::filesystem;

// A run of the game's executable, its output read once it has ended (or been killed).
class Launched {
 public:
  explicit Launched(std::vector<std::string> args) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      dup2(err[1], STDERR_FILENO);
      std::vector<char*> argv{const_cast<char*>(GATEHOLD_EXE)};
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(GATEHOLD_EXE, argv.data());
      _exit(127);
    }
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
  }
  ~Launched() {
    if (pid_ > 0 && !ended_) End(SIGKILL);
  }

  bool Started() const { return pid_ > 0; }
  /// Waits for the run to end, after sending it `signal` unless 0; its exit status, -1 when killed.
  int End(int signal = 0) {
    if (signal != 0) kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    ended_ = true;
    out = Drain(out_);
    err = Drain(err_);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  /// True once `done` holds, checked every 20 ms while the run goes on, for at most two minutes.
  bool Await(const std::function<bool()>& done) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!done()) {
      siginfo_t ended{};  // left for End to collect
      waitid(P_PID, static_cast<id_t>(pid_), &ended, WEXITED | WNOHANG | WNOWAIT);
      if (std::chrono::steady_clock::now() > until || ended.si_pid != 0) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  std::string out, err;

 private:
  static std::string Drain(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
      text.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return text;
  }
  pid_t pid_ = -1;
  int out_ = -1, err_ = -1;
  bool ended_ = false;
};

// What another reader of the saved game sees: the int stored under `key`, or -1 (also when it holds no
// such row or cannot be read yet).
int StoredInt(const fs::path& db, const char* key) {
  sqlite3* file = nullptr;
  int value = -1;
  if (sqlite3_open_v2(db.c_str(), &file, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(file, "SELECT value FROM prefs WHERE key = ?1 AND kind = 0", -1, &stmt, nullptr) ==
        SQLITE_OK) {
      sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int(stmt, 0);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(file);
  return value;
}

struct FullDiskRun {
  const char* args;
  const char* printed;     // what stdout still shows (a pattern)
  const char* notPrinted;  // a success it must not claim
};

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text + " ") {
    if (c != ' ') {
      word += c;
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      word.clear();
    }
  }
  return words;
}

// A saved game with the first mission won; the disk fills up as soon as the next run has opened it (its
// first write to the log): the run plays on, but ends with status 4 and says on stderr which changes
// are not stored and why, and the saved game holds nothing of them.
TEST(UnsavedProgress, AHeadlessRunOnAFullDiskFailsAndNamesWhatIsNotStored) {
  const FullDiskRun runs[] = {
      {"--headless --autoplay", "\nWon mission=1 ", "Won mission=1 kills=0"},
      {"--headless --campaign", "\nmission=1 attempt=[0-9]+ Won ", "Campaign won"},
  };
  for (const FullDiskRun& run : runs) {
    SCOPED_TRACE(run.args);
    test::SmallDisk disk(2 * 1024 * 1024);
    if (!disk.Error().empty()) GTEST_SKIP() << disk.Error();
    const fs::path db = disk.Folder() / "prefs.db";
    Launched first({"--headless", "--autoplay", "--seed", "1", "--prefs", db.string()});
    ASSERT_EQ(first.End(), 0) << first.out << first.err;
    ASSERT_EQ(StoredInt(db, "currentMission"), 1);

    std::vector<std::string> args = Words(run.args);
    args.insert(args.end(), {"--seed", "1", "--prefs", db.string()});
    Launched game(args);
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(game.Await([&] {
      std::error_code ec;
      return fs::file_size(db.string() + "-wal", ec) > 0;
    })) << "the game never opened its saved game";
    disk.Fill();
    EXPECT_EQ(game.End(), 4) << game.out << game.err;
    EXPECT_TRUE(std::regex_search("\n" + game.out, std::regex(run.printed))) << game.out;
    EXPECT_EQ(game.out.find(run.notPrinted), std::string::npos) << game.out;
    EXPECT_TRUE(
        std::regex_search(game.err, std::regex("gatehold: progress is not saved: preference database '" +
                                               db.string() + "': storing \"[^\n]+ failed: the disk is full")))
        << game.err;
    disk.Free();
    EXPECT_EQ(StoredInt(db, "currentMission"), 1) << "nothing of the run is stored";
  }
}

// Every line a headless run prints reaches its reader when printed: a campaign killed after two stored
// wins has printed its first mission's line.
TEST(UnsavedProgress, ACampaignKilledAfterAStoredWinHasPrintedItsLine) {
  const fs::path db = test::TempPath("killed-campaign.db");
  for (const char* suffix : {"", "-wal", "-shm", ".lock"}) fs::remove(db.string() + suffix);
  Launched game({"--headless", "--campaign", "--seed", "1", "--prefs", db.string()});
  ASSERT_TRUE(game.Started());
  ASSERT_TRUE(game.Await([&] { return StoredInt(db, "currentMission") >= 2; }))
      << "the campaign never stored its second win";
  EXPECT_EQ(game.End(SIGKILL), -1);
  EXPECT_TRUE(std::regex_search(game.out, std::regex("(^|\n)mission=0 attempt=[0-9]+ Won [^\n]*\n")))
      << game.out;
}

}  // namespace
