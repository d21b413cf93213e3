#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/PreferenceStorage.hpp"
#include "engine/prefs/Prefs.hpp"
#include "tests/support/Faults.hpp"

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStorage;

// Binary mode keeps the bytes exact for the comparisons. A file that cannot be opened reads as an
// empty string, which is why callers check for emptiness before relying on the result.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  // The stream closes when the function returns, so the bytes are flushed before a storage opens
  // the file.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Every test gets its own folder, removed afterwards; `path` is a database file inside it.
class PreferenceStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so the pattern must be a mutable string,
    // and the folder's real name is read back from it.
    std::string pattern = (fs::temp_directory_path() / "gatehold-prefs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
    folder = pattern;
    path = folder / "prefs.db";
  }
  void TearDown() override {
    // The error_code overload keeps a failed clean-up from throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(folder, ec);
  }

  // Opens `path` and passes ownership to the caller. A non-empty message fails the test, since it
  // would mean that something was set aside or refused. The checks are EXPECT because ASSERT
  // cannot be used in a function that returns a value, so callers assert the pointer themselves.
  std::unique_ptr<PreferenceStorage> OpenClean() {
    PreferenceStorage::OpenResult opened = PreferenceStorage::Open(path);
    EXPECT_TRUE(opened.storage) << opened.message;
    EXPECT_EQ(opened.message, "");
    return std::move(opened.storage);
  }

  // Finds set-aside databases directly inside `folder`, not in its subfolders. Names containing
  // -wal or -shm are skipped, so a database moved together with its log still counts as one copy.
  std::vector<fs::path> MovedAside() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (name.find(".corrupt-") != std::string::npos && name.find("-wal") == std::string::npos &&
          name.find("-shm") == std::string::npos)
        found.push_back(entry.path());
    }
    return found;
  }

  // A writer process runs `write` for i = 0, 1, ... on the database, acknowledging each i on a pipe
  // after it returned true; it is killed once `acks` acknowledgements arrived. The last acknowledged
  // i, or -1 after a failure (reported).
  std::int32_t WriteUntilKilled(int acks,
                                const std::function<bool(PreferenceStorage&, std::int32_t)>& write) {
    // The child writes to fds[1] and the parent reads from fds[0]. Each message is the raw four
    // bytes of i, so a short read means that the stream has ended.
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
      close(fds[0]);
      // Opened after the fork, so the SQLite connection belongs to the child alone and is not
      // shared across processes.
      auto storage = PreferenceStorage::Open(path).storage;
      // _exit skips the exit handlers and buffered output inherited from the test runner. The
      // codes 2, 3 and 4 tell a failed open, a failed write and a failed acknowledgement apart in
      // the parent's report.
      if (!storage) _exit(2);
      for (std::int32_t i = 0; i < 10'000'000; ++i) {
        if (!write(*storage, i)) _exit(3);
        if (::write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
      }
      _exit(0);
    }
    // The parent must drop its own copy of the write end. Otherwise the reads below would never
    // see the end of the stream after the child dies, and would block forever.
    close(fds[1]);
    // Numbering starts at 0, so last + 1 is the number of acknowledgements received: with acks =
    // 150 the first loop stops at last = 149.
    std::int32_t last = -1;
    std::int32_t ack = 0;
    while (last + 1 < acks && read(fds[0], &ack, sizeof ack) == static_cast<ssize_t>(sizeof ack)) last = ack;
    kill(child, SIGKILL);
    int status = 0;
    // Waiting first makes sure the child has ended, and with it its hold on the database. The loop
    // after it drains acknowledgements that were sent before the kill but not yet read; without
    // it, `last` would be too low and later checks would see writes that seem to come from
    // nowhere.
    waitpid(child, &status, 0);
    while (read(fds[0], &ack, sizeof ack) == static_cast<ssize_t>(sizeof ack)) last = ack;
    close(fds[0]);
    // A child that exited by itself hit one of its error codes or ran out of numbers, so the kill
    // would have tested nothing.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer was meant to be killed; exit status "
        << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    EXPECT_GE(last, acks - 1);
    return last;
  }

  fs::path folder;
  // Read by the helpers at the time of each call, so a test may point it elsewhere before its
  // first open.
  fs::path path;
};

TEST_F(PreferenceStorageTest, EachKindReadsBackExactly) {
  auto storage = OpenClean();
  ASSERT_TRUE(storage);
  const std::int32_t ints[] = {0, -1, 42, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max()};
  // 0.1 has no exact binary form, and the largest, smallest subnormal and infinite values sit at
  // the edges of the range, where a detour through text or a range check could change them.
  const float floats[] = {0.0f,
                          -0.0f,
                          1.5f,
                          0.1f,
                          -3.25e-7f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::infinity()};
  // The explicit length 10 keeps the text after the embedded nul, which a C string would lose. The
  // last entry would break a statement built by pasting values into SQL.
  const std::string strings[] = {"",
                                 "plain",
                                 "caf\xC3\xA9 \xE2\x82\xAC",
                                 std::string("nul\0inside", 10),
                                 std::string(100000, 'x'),
                                 "it's \"quoted\"; DROP TABLE prefs; --"};
  for (std::size_t i = 0; i < std::size(ints); ++i) {
    const std::string key = "int" + std::to_string(i);
    ASSERT_TRUE(storage->SetInt(key, ints[i])) << storage->LastError();
    // The fallback 7 is none of the stored values, so a read that misses cannot pass by luck. The
    // float and string loops rely on the same thing.
    EXPECT_EQ(storage->GetInt(key, 7), ints[i]) << key;
  }
  for (std::size_t i = 0; i < std::size(floats); ++i) {
    const std::string key = "float" + std::to_string(i);
    ASSERT_TRUE(storage->SetFloat(key, floats[i])) << storage->LastError();
    const float back = storage->GetFloat(key, 7.0f);
    // Bit equality also tells -0 from 0.
    EXPECT_EQ(std::memcmp(&back, &floats[i], sizeof back), 0) << key << ": " << back;
  }
  for (std::size_t i = 0; i < std::size(strings); ++i) {
    const std::string key = "string" + std::to_string(i);
    ASSERT_TRUE(storage->SetString(key, strings[i])) << storage->LastError();
    EXPECT_EQ(storage->GetString(key, "fallback"), strings[i]) << key;
  }
  // NaN differs from itself, so isnan replaces the comparison. SQLite turns a NaN bound as a
  // double into NULL, so the key must be shown to exist and to read as NaN and not as the
  // fallback.
  ASSERT_TRUE(storage->SetFloat("nan", std::numeric_limits<float>::quiet_NaN()));
  EXPECT_TRUE(std::isnan(storage->GetFloat("nan", 7.0f)));
  EXPECT_TRUE(storage->HasKey("nan"));
}

TEST_F(PreferenceStorageTest, KeysCompareExactly) {
  auto storage = OpenClean();
  ASSERT_TRUE(storage);
  // Pairs that a loose comparison would merge: letter case, surrounding blanks, text after a nul,
  // and the LIKE wildcards % and _.
  const std::string keys[] = {"key", "Key", "KEY", "key ", " key", "", std::string("k\0y", 3),
                              "k",   "k%",  "k_"};
  // All keys are stored before any is read. If "Key" were taken for "key", the second set would
  // overwrite the first and "key" would read as 1 instead of 0.
  for (std::size_t i = 0; i < std::size(keys); ++i)
    ASSERT_TRUE(storage->SetInt(keys[i], static_cast<int>(i)));
  for (std::size_t i = 0; i < std::size(keys); ++i)
    EXPECT_EQ(storage->GetInt(keys[i], -1), static_cast<int>(i));
  EXPECT_FALSE(storage->HasKey("kEy"));
  // This two-byte key lies between the stored "k" and "k\0y", so it would be found if keys were
  // cut at the nul or matched by prefix.
  EXPECT_FALSE(storage->HasKey(std::string("k\0", 2)));
}

// A set replaces the whole entry, its kind included, and a read of another kind gives the fallback
// without converting: after SetInt("k", 5), GetFloat returns its fallback 2.5 and not 5.0.
TEST_F(PreferenceStorageTest, AKeyHoldsOneKindAndOtherKindsReadAsTheFallback) {
  auto storage = OpenClean();
  ASSERT_TRUE(storage);
  ASSERT_TRUE(storage->SetInt("k", 5));
  EXPECT_EQ(storage->GetFloat("k", 2.5f), 2.5f);
  EXPECT_EQ(storage->GetString("k", "none"), "none");

  ASSERT_TRUE(storage->SetString("k", "5"));
  EXPECT_EQ(storage->GetInt("k", -1), -1) << "the old int must be replaced, and text is not converted";
  EXPECT_EQ(storage->GetString("k", "none"), "5");

  ASSERT_TRUE(storage->SetFloat("k", 5.0f));
  EXPECT_EQ(storage->GetInt("k", -1), -1);
  EXPECT_EQ(storage->GetString("k", "none"), "none");
  EXPECT_EQ(storage->GetFloat("k", 0.0f), 5.0f);

  EXPECT_EQ(storage->GetInt("absent", 9), 9);
  EXPECT_EQ(storage->GetString("absent", "dflt"), "dflt");
}

TEST_F(PreferenceStorageTest, DeleteKeyAndDeleteAll) {
  auto storage = OpenClean();
  ASSERT_TRUE(storage);
  ASSERT_TRUE(storage->SetInt("a", 1));
  ASSERT_TRUE(storage->SetFloat("b", 2));
  ASSERT_TRUE(storage->SetString("c", "3"));
  EXPECT_TRUE(storage->HasKey("a") && storage->HasKey("b") && storage->HasKey("c"));

  EXPECT_TRUE(storage->DeleteKey("b"));
  EXPECT_FALSE(storage->HasKey("b"));
  EXPECT_EQ(storage->GetFloat("b", -1), -1);
  EXPECT_TRUE(storage->HasKey("a"));
  EXPECT_TRUE(storage->HasKey("c"));
  // Deleting a key that does not exist counts as success, since the key is absent afterwards
  // either way.
  EXPECT_TRUE(storage->DeleteKey("never stored"));

  EXPECT_TRUE(storage->DeleteAll());
  EXPECT_FALSE(storage->HasKey("a"));
  EXPECT_FALSE(storage->HasKey("c"));
  ASSERT_TRUE(storage->SetInt("a", 10)) << "the storage stays usable after deleting everything";
  EXPECT_EQ(storage->GetInt("a", 0), 10);
  EXPECT_EQ(storage->LastError(), "");
}

TEST_F(PreferenceStorageTest, ValuesSurviveReopeningAndFoldersAreCreated) {
  // None of the three folders above the file exists, so the open has to create the whole chain.
  path = folder / "not" / "yet" / "there" / "prefs.db";
  {
    // The scope closes this storage before the next one opens, so the later reads come from the
    // file.
    auto storage = OpenClean();
    ASSERT_TRUE(storage);
    ASSERT_TRUE(storage->SetInt("coins", 1200));
    ASSERT_TRUE(storage->SetFloat("volume", 0.75f));
    ASSERT_TRUE(storage->SetString("music", "true"));
    // Stored and deleted within the same session, to show that a deletion lasts as well as a
    // value.
    ASSERT_TRUE(storage->SetInt("gone", 1));
    ASSERT_TRUE(storage->DeleteKey("gone"));
  }
  EXPECT_TRUE(fs::is_regular_file(path));
  auto storage = OpenClean();
  ASSERT_TRUE(storage);
  EXPECT_EQ(storage->Path(), path);
  EXPECT_EQ(storage->GetInt("coins", 0), 1200);
  EXPECT_EQ(storage->GetFloat("volume", 0), 0.75f);
  EXPECT_EQ(storage->GetString("music", ""), "true");
  EXPECT_FALSE(storage->HasKey("gone"));
}

// A child process that holds the storage at `path` open until it is killed.
pid_t HoldOpen(const fs::path& path) {
  // The child reports through one byte whether it got the storage, and the parent waits for it.
  // When a process id is returned, the lock is therefore already held, with no delay to guess. The
  // caller must kill and reap that process.
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    auto storage = PreferenceStorage::Open(path).storage;
    const char ready = storage ? 1 : 0;
    if (::write(fds[1], &ready, 1) != 1) _exit(4);
    pause();
    _exit(0);
  }
  // With the parent's write end closed, a child that dies before reporting makes the read return 0
  // instead of hanging.
  close(fds[1]);
  char ready = 0;
  const bool held = read(fds[0], &ready, 1) == 1 && ready == 1;
  close(fds[0]);
  if (!held) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1;
  }
  return child;
}

TEST_F(PreferenceStorageTest, OpenFailuresSayWhatHappenedNameThePathAndTouchNothing) {
  const fs::path file = folder / "plain-file";
  WriteFile(file, "I am a text file and I must stay one.");
  const fs::path directory = folder / "a-folder";
  fs::create_directory(directory);
  const fs::path target = folder / "elsewhere.db";
  WriteFile(target, "not for the game");
  const fs::path link = folder / "planted.db";
  fs::create_symlink(target, link);
  const fs::path held = folder / "held.db";
  const pid_t holder = HoldOpen(held);
  ASSERT_GT(holder, 0);
  const fs::path heldLink = folder / "held-too.db";
  fs::create_hard_link(held, heldLink);
  struct Case {
    const char* what;
    fs::path path;
    const char* says;
  };
  const Case cases[] = {
      {"folder under a regular file", file / "sub" / "prefs.db", "cannot create its folder"},
      {"path is a folder", directory, "it is a folder"},
      {"name too long", folder / std::string(300, 'n'), "the path is too long"},
      {"path too long", folder / fs::path(std::string(5000, 'p')) / "prefs.db", "the path is too long"},
      {"symbolic link", link, "symbolic link"},
      {"locked by another process", held, "in use by another process"},
      {"another name of a file another process holds", heldLink, "in use by another process"},
  };
  for (const Case& c : cases) {
    PreferenceStorage::OpenResult opened = PreferenceStorage::Open(c.path);
    EXPECT_FALSE(opened.storage) << c.what;
    EXPECT_NE(opened.message.find(c.path.string()), std::string::npos) << c.what << ": " << opened.message;
    EXPECT_NE(opened.message.find(c.says), std::string::npos) << c.what << ": " << opened.message;
    EXPECT_EQ(opened.message.find("cannot be read"), std::string::npos) << c.what << ": " << opened.message;
  }
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  EXPECT_TRUE(PreferenceStorage::Open(held).storage) << "the lock ends with the process that held it";
  EXPECT_EQ(ReadFile(file), "I am a text file and I must stay one.");
  EXPECT_EQ(ReadFile(target), "not for the game");
  EXPECT_TRUE(MovedAside().empty());
  EXPECT_FALSE(PreferenceStorage::Open("").storage);
}

// Fills a database with enough rows to span many pages, then overwrites a page in the middle of the
// file while leaving the header intact, the way a bad sector or a stray write would.
std::string MakeDamagedDatabase(const fs::path& path, int seed) {
  {
    // Closing the last connection makes SQLite move the write-ahead log into the main file. The
    // scope must therefore end before the file is read and overwritten, or the rows could still be
    // in the log.
    auto storage = PreferenceStorage::Open(path).storage;
    if (!storage) return {};
    // 2000 rows of 100 characters are at least 200,000 bytes, about 49 pages of 4096, well beyond
    // the eight pages required below.
    for (int i = 0; i < 2000; ++i)
      storage->SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
  }
  std::string bytes = ReadFile(path);
  const std::size_t page = 4096;
  if (bytes.size() < 8 * page) return {};
  // Overwrites bytes 12288 to 20479, the fourth and fifth pages at this page size. The seed shifts
  // the pattern so that two damaged files differ: the first byte is 0 with seed 0 and 1 with seed
  // 1. The returned bytes are exactly what was written, and an empty string means the preparation
  // failed.
  for (std::size_t i = 3 * page; i < 5 * page; ++i) bytes[i] = static_cast<char>((i * 131 + seed) & 0xff);
  WriteFile(path, bytes);
  return bytes;
}

TEST_F(PreferenceStorageTest, DamagedFileIsMovedAsideReportedAndReplaced) {
  const std::string damaged = MakeDamagedDatabase(path, 1);
  ASSERT_FALSE(damaged.empty());

  PreferenceStorage::OpenResult opened = PreferenceStorage::Open(path);
  ASSERT_TRUE(opened.storage) << opened.message;
  EXPECT_NE(opened.message.find(path.string()), std::string::npos) << opened.message;
  EXPECT_NE(opened.message.find(".corrupt-"), std::string::npos) << opened.message;

  const std::vector<fs::path> aside = MovedAside();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadFile(aside[0]), damaged) << "the damaged file must be kept byte for byte";
  EXPECT_NE(opened.message.find(aside[0].string()), std::string::npos) << opened.message;

  // The replacement starts empty; rows from undamaged pages are not carried over.
  EXPECT_FALSE(opened.storage->HasKey("key5"));
  ASSERT_TRUE(opened.storage->SetInt("fresh", 1));
  // Closed before the reopening. OpenClean then also shows that the message about the damage is
  // not repeated.
  opened.storage.reset();
  auto again = OpenClean();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->GetInt("fresh", 0), 1);
}

TEST_F(PreferenceStorageTest, ASecondDamagedFileNeverOverwritesTheFirstCopy) {
  std::vector<std::string> damaged;
  for (int round = 0; round < 2; ++round) {
    // The round number is the seed, so the two damaged files have different bytes and can be told
    // apart. The storage of the previous round was closed at the end of its iteration, which
    // leaves the path free to be built on again.
    damaged.push_back(MakeDamagedDatabase(path, round));
    ASSERT_FALSE(damaged.back().empty());
    PreferenceStorage::OpenResult opened = PreferenceStorage::Open(path);
    ASSERT_TRUE(opened.storage) << opened.message;
    ASSERT_NE(opened.message, "");
    ASSERT_TRUE(opened.storage->DeleteAll());
  }
  std::vector<std::string> kept;
  for (const fs::path& copy : MovedAside()) kept.push_back(ReadFile(copy));
  ASSERT_EQ(kept.size(), 2u);
  // Directory order is unspecified, so either pairing is right. Comparing contents shows that both
  // copies survived, which a count of two names alone would not.
  EXPECT_TRUE((kept[0] == damaged[0] && kept[1] == damaged[1]) ||
              (kept[0] == damaged[1] && kept[1] == damaged[0]));
}

// Writes a database of any layout with SQLite itself, as another program (or a hostile file) would.
void WriteRawDatabase(const fs::path& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// A storage of this game holding "old" = 1.
void WriteOldStorage(const fs::path& path) {
  // The storage closes on return, which leaves its rows in the main file and no log beside it. A
  // companion planted afterwards is therefore the only foreign part.
  auto storage = PreferenceStorage::Open(path).storage;
  ASSERT_TRUE(storage);
  ASSERT_TRUE(storage->SetInt("old", 1));
}

// The write-ahead log of another storage (holding "stranger" = 2), as a kill would have left it.
std::string StrangerLog(const fs::path& folder) {
  const fs::path other = folder / "other" / "prefs.db";
  auto storage = PreferenceStorage::Open(other).storage;
  if (!storage) return {};
  for (int i = 0; i < 50; ++i) storage->SetInt("stranger" + std::to_string(i), 2);
  // The log is read while the storage is still open, because a clean close would fold it into the
  // database and delete it.
  return ReadFile(other.string() + "-wal");
}

std::string RandomBytes(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  // A linear congruential generator: the same seed gives the same bytes in each run. Unsigned
  // overflow wraps by definition, and the top byte is used because the low bits of such a
  // generator repeat quickly. With seed 7 the first state is 3429651764, so the first byte is
  // 0xCC.
  for (char& c : bytes) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
  return bytes;
}

// A file the storage refuses, or a companion that does not belong to it. Each is set aside with its
// bytes kept, the storage opens anyway, says so once, and holds nothing of the refused file.
struct Hostile {
  const char* name;
  // Prepares the files at `path`. It may build another storage below `folder`, which the test
  // removes before opening `path`.
  std::function<void(const fs::path& path, const fs::path& folder)> make;
  // The file set aside: "" the database itself, else the companion's suffix.
  const char* setAside;
};

TEST_F(PreferenceStorageTest, HostileFilesAreSetAsideAndTheStorageStartsFresh) {
  const Hostile cases[] = {
      {"damaged header",
       [](const fs::path& p, const fs::path&) {
         WriteOldStorage(p);
         std::string bytes = ReadFile(p);
         for (std::size_t i = 16; i < 24; ++i) bytes[i] = '\xff';
         WriteFile(p, bytes);
       },
       ""},
      {"random bytes", [](const fs::path& p, const fs::path&) { WriteFile(p, RandomBytes(8192, 7)); }, ""},
      {"text file", [](const fs::path& p, const fs::path&) { WriteFile(p, "coins=1000000\nmission=99\n"); },
       ""},
      {"damaged page", [](const fs::path& p, const fs::path&) { MakeDamagedDatabase(p, 3); }, ""},
      {"values in another layout",
       [](const fs::path& p, const fs::path&) {
         WriteRawDatabase(p,
                          "CREATE TABLE prefs (name TEXT, data BLOB); INSERT INTO prefs VALUES ('old', 1)");
       },
       ""},
      {"table lacking its key constraint",
       [](const fs::path& p, const fs::path&) {
         WriteRawDatabase(p,
                          "CREATE TABLE prefs (key TEXT NOT NULL, kind INTEGER NOT NULL, value);"
                          "INSERT INTO prefs VALUES ('old', 0, 1), ('old', 0, 5)");
       },
       ""},
      {"table with a trigger",
       [](const fs::path& p, const fs::path&) {
         WriteRawDatabase(p,
                          "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
                          "WITHOUT ROWID; INSERT INTO prefs VALUES ('old', 0, 1);"
                          "CREATE TRIGGER t AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END");
       },
       ""},
      {"another program's database",
       [](const fs::path& p, const fs::path&) {
         WriteRawDatabase(p, "CREATE TABLE accounts (id INTEGER PRIMARY KEY, owner TEXT)");
       },
       ""},
      {"write-ahead log without its database",
       [](const fs::path& p, const fs::path& f) { WriteFile(p.string() + "-wal", StrangerLog(f)); }, "-wal"},
      {"write-ahead log of another storage",
       [](const fs::path& p, const fs::path& f) {
         WriteOldStorage(p);
         WriteFile(p.string() + "-wal", StrangerLog(f));
       },
       "-wal"},
      {"rollback journal beside a database with a write-ahead log",
       [](const fs::path& p, const fs::path&) {
         WriteOldStorage(p);
         WriteFile(p.string() + "-journal", RandomBytes(4096, 9));
       },
       "-journal"},
      {"layout version -1",
       [](const fs::path& p, const fs::path&) {
         WriteOldStorage(p);
         WriteRawDatabase(p, "PRAGMA user_version=-1");
       },
       ""},
      {"layout version 0",
       [](const fs::path& p, const fs::path&) {
         WriteOldStorage(p);
         WriteRawDatabase(p, "PRAGMA user_version=0");
       },
       ""},
      {"write-ahead log is a symbolic link",
       [](const fs::path& p, const fs::path& f) {
         WriteOldStorage(p);
         WriteFile(f / "elsewhere", RandomBytes(4096, 11));
         fs::create_symlink(f / "elsewhere", p.string() + "-wal");
       },
       "-wal"},
      {"shared memory index is a symbolic link",
       [](const fs::path& p, const fs::path& f) {
         WriteOldStorage(p);
         WriteFile(f / "elsewhere", RandomBytes(4096, 12));
         fs::create_symlink(f / "elsewhere", p.string() + "-shm");
       },
       "-shm"},
  };
  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    c.make(path, folder);
    fs::remove_all(folder / "other", ec);
    const fs::path refused = path.string() + c.setAside;
    const std::string bytes = ReadFile(refused);
    ASSERT_FALSE(bytes.empty());
    const bool hadOld = std::string(c.setAside) != "" && fs::exists(path);

    PreferenceStorage::OpenResult opened = PreferenceStorage::Open(path);
    ASSERT_TRUE(opened.storage) << opened.message;
    EXPECT_NE(opened.message.find(path.string()), std::string::npos) << opened.message;
    EXPECT_NE(opened.message.find(".corrupt-"), std::string::npos) << opened.message;
    EXPECT_NE(
        opened.message.find(hadOld ? "the saved progress is kept" : "the game starts from fresh storage"),
        std::string::npos)
        << opened.message;
    EXPECT_EQ(opened.storage->ResetNotice().rfind("storage was reset: ", 0), 0u)
        << opened.storage->ResetNotice();
    bool kept = false;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      const std::string suffix = c.setAside;
      if (name.find(".corrupt-") != std::string::npos && name.size() > suffix.size() &&
          name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
          ReadFile(entry.path()) == bytes)
        kept = true;
    }
    EXPECT_TRUE(kept) << "the refused file must be kept byte for byte beside the storage";
    // A database that was sound on its own keeps its values; nothing of a refused file shows.
    EXPECT_EQ(opened.storage->GetInt("old", -1), hadOld ? 1 : -1);
    EXPECT_FALSE(opened.storage->HasKey("stranger0"));
    ASSERT_TRUE(opened.storage->SetInt("fresh", 3)) << opened.storage->LastError();
    opened.storage.reset();

    PreferenceStorage::OpenResult again = PreferenceStorage::Open(path);
    ASSERT_TRUE(again.storage) << again.message;
    EXPECT_EQ(again.message, "") << "the notice is given once";
    EXPECT_EQ(again.storage->GetInt("fresh", -1), 3);
    EXPECT_EQ(again.storage->GetInt("old", -1), hadOld ? 1 : -1);
  }
}

// The application_id and user_version of the file at `path`, as SQLite reads them.
std::pair<std::int32_t, std::int32_t> Marks(const fs::path& path) {
  sqlite3* db = nullptr;
  std::int32_t marks[2] = {};
  const char* pragmas[] = {"PRAGMA application_id", "PRAGMA user_version"};
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    for (int i = 0; i < 2; ++i) {
      sqlite3_stmt* stmt = nullptr;
      sqlite3_prepare_v2(db, pragmas[i], -1, &stmt, nullptr);
      if (sqlite3_step(stmt) == SQLITE_ROW) marks[i] = sqlite3_column_int(stmt, 0);
      sqlite3_finalize(stmt);
    }
  sqlite3_close(db);
  return {marks[0], marks[1]};
}

// As the first layout wrote it: the identity in user_version, the file marked "GHLD" (or, before files
// were marked, 0).
constexpr const char* kFirstLayout =
    "PRAGMA journal_mode=WAL;"
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
    "INSERT INTO prefs VALUES ('coins', 0, 1200), ('volume', 1, 0.75), ('music', 2, 'true');";

// A save written by a newer version of the game is refused at every launch, saying so, and left as it
// is: not a byte of it changes and nothing is set aside.
TEST_F(PreferenceStorageTest, ASaveOfANewerVersionIsRefusedAndLeftUntouched) {
  struct Newer {
    const char* name;
    bool firstLayout;  // made as the first layout wrote it, else as this one does
    const char* sql;
  };
  const Newer cases[] = {
      {"layout version 2", false, "PRAGMA user_version=2"},
      {"a higher version than any", false, "PRAGMA user_version=2147483647"},
      {"more columns", false, "ALTER TABLE prefs ADD COLUMN stamp INTEGER"},
      {"more tables", false, "CREATE TABLE trophies (name TEXT PRIMARY KEY)"},
      {"a view", false, "CREATE VIEW coins AS SELECT value FROM prefs WHERE key = 'coins'"},
      {"an index over an expression", false, "CREATE INDEX byLength ON prefs (length(key))"},
      {"an index over a part of the rows", false, "CREATE INDEX ints ON prefs (value) WHERE kind = 0"},
      {"a first-layout save with more tables", true, "CREATE TABLE trophies (name TEXT PRIMARY KEY)"},
  };
  for (const Newer& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    if (c.firstLayout)
      WriteRawDatabase(path, (std::string(kFirstLayout) + "PRAGMA application_id=1195920452;"
                                                          "PRAGMA user_version=987654;")
                                 .c_str());
    else
      WriteOldStorage(path);
    WriteRawDatabase(path, c.sql);
    const std::string bytes = ReadFile(path);
    for (int launch = 0; launch < 2; ++launch) {
      PreferenceStorage::OpenResult opened = PreferenceStorage::Open(path);
      EXPECT_FALSE(opened.storage);
      EXPECT_NE(opened.message.find(path.string()), std::string::npos) << opened.message;
      EXPECT_NE(opened.message.find("saved by a newer version of Gatehold"), std::string::npos)
          << opened.message;
    }
    EXPECT_EQ(ReadFile(path), bytes) << "the newer save must stay as it was";
    EXPECT_TRUE(MovedAside().empty());
  }
}

// Saves this version can read open as they are, every value kept: a save of the first layout is
// converted once (its identity moves to application_id, the layout version 1 to user_version), and an
// index over the table's own columns changes nothing.
TEST_F(PreferenceStorageTest, OlderAndIndexedSavesOpenWithEveryValue) {
  struct Readable {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::int32_t identity;  // the application_id afterwards; 0: any new identity
  };
  const Readable cases[] = {
      {"first layout",
       [](const fs::path& p) {
         WriteRawDatabase(p, (std::string(kFirstLayout) + "PRAGMA application_id=1195920452;"
                                                          "PRAGMA user_version=987654;")
                                 .c_str());
       },
       987654},
      {"first layout, before files were marked", [](const fs::path& p) { WriteRawDatabase(p, kFirstLayout); },
       0},
      {"first layout, its conversion cut short by a kill before the log was copied into the file",
       [](const fs::path& p) {
         WriteRawDatabase(p, (std::string(kFirstLayout) + "PRAGMA application_id=1195920452;"
                                                          "PRAGMA user_version=987654;")
                                 .c_str());
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
         sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
         EXPECT_EQ(sqlite3_exec(db, "PRAGMA application_id=987654; PRAGMA user_version=1", nullptr, nullptr,
                                nullptr),
                   SQLITE_OK);
         sqlite3_close(db);
         ASSERT_GT(fs::file_size(p.string() + "-wal"), 0u) << "the conversion is only in the log";
       },
       987654},
      {"an index over its own columns",
       [](const fs::path& p) {
         { auto storage = PreferenceStorage::Open(p).storage; }
         WriteRawDatabase(
             p,
             "INSERT INTO prefs VALUES ('coins', 0, 1200), ('volume', 1, 0.75), ('music', 2, 'true');"
             "CREATE INDEX byKind ON prefs (kind, value)");
       },
       0},
  };
  for (const Readable& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    c.make(path);
    for (int launch = 0; launch < 2; ++launch) {
      auto storage = OpenClean();
      ASSERT_TRUE(storage);
      EXPECT_EQ(storage->GetInt("coins", -1), 1200);
      EXPECT_EQ(storage->GetFloat("volume", -1), 0.75f);
      EXPECT_EQ(storage->GetString("music", ""), "true");
      ASSERT_TRUE(storage->SetInt("launch" + std::to_string(launch), launch)) << storage->LastError();
    }
    const auto [application, version] = Marks(path);
    EXPECT_EQ(version, 1);
    if (c.identity != 0)
      EXPECT_EQ(application, c.identity);
    else
      EXPECT_TRUE(application != 0 && application != 0x47484C44) << application;
    EXPECT_EQ(OpenClean()->GetInt("launch0", -1), 0);
    EXPECT_TRUE(MovedAside().empty());
  }
}

// Only the save and its companions must not be links: links among the folders above it (a linked home
// folder is common) are followed, for a new save and an old one alike.
TEST_F(PreferenceStorageTest, LinksAmongTheFoldersAboveTheSaveAreFollowed) {
  struct Linked {
    const char* name;
    fs::path link;    // made a link to `target`
    fs::path target;  // a real folder
    fs::path save;
  };
  const Linked cases[] = {
      {"linked home folder", folder / "home", folder / "disk" / "home",
       folder / "home" / ".local" / "share" / "gatehold" / "prefs.db"},
      {"linked save folder", folder / "saves", folder / "disk" / "saves", folder / "saves" / "prefs.db"},
      {"link to a link", folder / "alias", folder / "home", folder / "alias" / "gatehold" / "prefs.db"},
  };
  for (const Linked& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories(c.target);
    if (!fs::exists(c.link)) fs::create_symlink(c.target, c.link);
    path = c.save;
    {
      auto storage = OpenClean();
      ASSERT_TRUE(storage);
      ASSERT_TRUE(storage->SetInt("coins", 700)) << storage->LastError();
    }
    auto storage = OpenClean();
    ASSERT_TRUE(storage);
    EXPECT_EQ(storage->GetInt("coins", -1), 700);
    EXPECT_TRUE(fs::is_regular_file(fs::canonical(c.save)));
  }
}

// Makes this process meet file permissions as every user does, also when it runs as root.
bool DropFileOverrides() {
  if (geteuid() != 0) return true;
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  for (const unsigned cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
    data[0].effective &= ~(1u << cap);
    data[0].permitted &= ~(1u << cap);
  }
  return syscall(SYS_capset, &header, data) == 0;
}

// What opening `path` says in a child process that meets file permissions.
std::string OpenWithoutOverrides(const fs::path& path) {
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    const std::string message =
        DropFileOverrides() ? PreferenceStorage::Open(path).message : "cannot drop the file overrides";
    const bool written =
        ::write(fds[1], message.data(), message.size()) == static_cast<ssize_t>(message.size());
    _exit(written ? 0 : 1);
  }
  close(fds[1]);
  std::string message;
  char buffer[512];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
    message.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  waitpid(child, nullptr, 0);
  return message;
}

// A save that cannot be written is refused naming what cannot be: its folder or the file itself.
TEST_F(PreferenceStorageTest, ASaveThatCannotBeWrittenNamesTheFolderOrTheFile) {
  struct ReadOnly {
    const char* name;
    fs::perms folder, file;
    std::string says, neverSays;
  };
  const ReadOnly cases[] = {
      {"read-only folder", fs::perms(0555), fs::perms(0644),
       "the folder '" + folder.string() + "' is read-only", "the file is read-only"},
      {"read-only file", fs::perms(0755), fs::perms(0444), "the file is read-only", "the folder"},
  };
  for (const ReadOnly& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path(), ec);
    WriteOldStorage(path);
    fs::permissions(path, c.file);
    fs::permissions(folder, c.folder);
    const std::string message = OpenWithoutOverrides(path);
    fs::permissions(folder, fs::perms(0755));
    EXPECT_NE(message.find(path.string()), std::string::npos) << message;
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
    EXPECT_EQ(message.find(c.neverSays), std::string::npos) << message;
    EXPECT_EQ(OpenClean()->GetInt("old", -1), 1) << "nothing of the save is lost";
  }
}

// A value the storage cannot hold as written fails to read, logged, rather than reading as a cut value.
TEST_F(PreferenceStorageTest, StoredValuesBeyondTheirKindFailToReadInsteadOfBeingCut) {
  { auto storage = OpenClean(); }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO prefs VALUES ('big', 0, 4294967297), ('huge', 1, 1e300), "
                         "('blob', 2, x'00ff'), ('odd', 7, 1), ('fine', 0, -2147483648), "
                         "('word', 0, 'abc'), ('number', 2, 5), ('nothing', 0, NULL)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  auto storage = OpenClean();
  ASSERT_TRUE(storage);
  EXPECT_EQ(storage->GetInt("big", -1), -1) << "4294967297 must not read as 1";
  EXPECT_NE(storage->LastError().find("4294967297"), std::string::npos) << storage->LastError();
  EXPECT_EQ(storage->GetFloat("huge", -1), -1) << "1e300 must not read as infinity";
  EXPECT_EQ(storage->GetString("blob", "-"), "-");
  EXPECT_EQ(storage->GetInt("odd", -1), -1);
  EXPECT_TRUE(storage->HasKey("odd"));
  EXPECT_EQ(storage->GetInt("fine", 0), std::numeric_limits<std::int32_t>::min());
  // What a read could not give back is told apart without a read, for the store to replace it.
  using Kind = PreferenceStorage::Kind;
  EXPECT_FALSE(storage->Holds("big", Kind::Int));
  EXPECT_FALSE(storage->Holds("huge", Kind::Float));
  EXPECT_FALSE(storage->Holds("blob", Kind::String));
  EXPECT_FALSE(storage->Holds("odd", Kind::Int));
  EXPECT_FALSE(storage->Holds("fine", Kind::Float));
  EXPECT_FALSE(storage->Holds("absent", Kind::Int));
  EXPECT_TRUE(storage->Holds("fine", Kind::Int));
  EXPECT_EQ(storage->Describe("big"), "the int 4294967297");
  EXPECT_EQ(storage->Describe("huge"), "the float 1e+300");
  EXPECT_EQ(storage->Describe("odd").rfind("a damaged row (", 0), 0u) << storage->Describe("odd");
  EXPECT_EQ(storage->Describe("absent"), "");
  // A row of a known kind holding a value of another says what it was stored as and what it holds.
  const std::pair<const char*, const char*> wrongKinds[] = {
      {"word", "a damaged row (stored as an int, it holds the text \"abc\")"},
      {"number", "a damaged row (stored as text, it holds the int 5)"},
      {"nothing", "a damaged row (stored as an int, it holds no value)"},
  };
  for (const auto& [key, described] : wrongKinds) {
    EXPECT_EQ(storage->Describe(key), described);
    EXPECT_EQ(storage->GetInt(key, -1), -1);
    if (std::string(key) != "number") {
      EXPECT_NE(storage->LastError().find(std::string("\"") + key + "\""), std::string::npos)
          << storage->LastError();
    }
  }
}

// A writer process acknowledges each value on a pipe after its set returned; it is killed at a
// random-ish moment, several times over the same file. Every acknowledged value must be there
// afterwards and the file must pass its integrity check.
TEST_F(PreferenceStorageTest, AcknowledgedValuesSurviveAKillDuringWrites) {
  const int killAfter[] = {150, 600, 1500};
  for (int round = 0; round < static_cast<int>(std::size(killAfter)); ++round) {
    // The rounds share one file, so the prefix keeps their keys apart and each round starts on a
    // database that a kill has left behind.
    const std::string prefix = "r" + std::to_string(round) + ".";
    const std::int32_t last =
        WriteUntilKilled(killAfter[round], [&](PreferenceStorage& storage, std::int32_t i) {
          const std::string key = prefix + std::to_string(i);
          // Each step makes two separate commits, the value and then the counter, and is
          // acknowledged only after both. In round 0, step 2 stores the int 15 and step 3 the
          // string "vr0.3".
          return (i % 2 == 0 ? storage.SetInt(key, i * 7 + 1) : storage.SetString(key, "v" + key)) &&
                 storage.SetInt(prefix + "counter", i);
        });
    ASSERT_GE(last, killAfter[round] - 1);

    // The kill may leave a write-ahead log behind. Picking it up is ordinary recovery, so the open
    // must give no message.
    auto storage = OpenClean();
    ASSERT_TRUE(storage);
    for (std::int32_t i = 0; i <= last; ++i) {
      const std::string key = prefix + std::to_string(i);
      if (i % 2 == 0)
        ASSERT_EQ(storage->GetInt(key, -1), i * 7 + 1) << key;
      else
        ASSERT_EQ(storage->GetString(key, ""), "v" + key) << key;
    }
    // The set after the last acknowledgement may or may not have landed.
    const std::int32_t counter = storage->GetInt(prefix + "counter", -1);
    // The writer cannot begin another step before its acknowledgement is written, so the counter
    // can run at most one ahead of the last one received.
    EXPECT_TRUE(counter == last || counter == last + 1) << counter << " after " << last;
  }
}

// How a group of writes ends, and whether its writes are then stored.
struct GroupEnding {
  const char* name;
  bool commit;         // the outer group commits (else its scope is left)
  bool innerAbandons;  // an inner group joined to it is left without its commit
  // Follows from the two flags: only a committed outer group with no abandoned inner group is
  // stored. In the third case the outer Commit must return false.
  bool stored;
};

TEST_F(PreferenceStorageTest, AGroupOfWritesIsStoredWholeOrNotAtAll) {
  const GroupEnding endings[] = {
      {"committed", true, false, true},
      {"scope left", false, false, false},
      {"inner group abandoned, outer committed", true, true, false},
  };
  for (const GroupEnding& e : endings) {
    SCOPED_TRACE(e.name);
    std::error_code ec;
    fs::remove_all(folder, ec);
    auto storage = OpenClean();
    ASSERT_TRUE(storage);
    // Committed before the group begins, so the deletion inside the group has something to undo.
    ASSERT_TRUE(storage->SetInt("kept", 1));
    {
      PreferenceStorage::Transaction group(*storage);
      EXPECT_TRUE(storage->SetInt("a", 7));
      EXPECT_TRUE(storage->SetString("b", "x"));
      EXPECT_TRUE(storage->DeleteKey("kept"));
      {
        // While another group is open, this one joins it. Its Commit does not store anything by
        // itself: in the "scope left" case it succeeds, and "c" is still gone afterwards.
        PreferenceStorage::Transaction inner(*storage);
        EXPECT_TRUE(storage->SetFloat("c", 0.5f));
        if (!e.innerAbandons) {
          EXPECT_TRUE(inner.Commit());
        }
      }
      // The group reads its own writes.
      EXPECT_EQ(storage->GetInt("a", -1), 7);
      EXPECT_FALSE(storage->HasKey("kept"));
      if (e.commit) {
        EXPECT_EQ(group.Commit(), e.stored);
        EXPECT_EQ(storage->LastError().empty(), e.stored) << storage->LastError();
      }
    }
    // What the storage serves after the group is what the file holds.
    EXPECT_EQ(storage->GetInt("a", -1), e.stored ? 7 : -1);
    EXPECT_EQ(storage->HasKey("kept"), !e.stored);
    // The old storage must be closed explicitly, because the assignment below would open the new
    // one before destroying the old.
    storage.reset();
    storage = OpenClean();
    ASSERT_TRUE(storage);
    EXPECT_EQ(storage->GetInt("a", -1), e.stored ? 7 : -1);
    EXPECT_EQ(storage->GetString("b", "-"), e.stored ? "x" : "-");
    EXPECT_EQ(storage->GetFloat("c", -1), e.stored ? 0.5f : -1);
    EXPECT_EQ(storage->HasKey("kept"), !e.stored);
    // Writes after a group are their own commits again.
    EXPECT_TRUE(storage->SetInt("after", 2));
    storage.reset();
    EXPECT_EQ(OpenClean()->GetInt("after", -1), 2);
  }
}

// A writer stores groups of three values, acknowledging each group on a pipe after its commit; it is
// killed at several moments. Every acknowledged group is whole, and no group is ever stored in part.
TEST_F(PreferenceStorageTest, AKillNeverLeavesAGroupOfWritesInPart) {
  const int killAfter[] = {50, 300, 900};
  for (int round = 0; round < static_cast<int>(std::size(killAfter)); ++round) {
    const std::string prefix = "g" + std::to_string(round) + ".";
    const std::int32_t last =
        WriteUntilKilled(killAfter[round], [&](PreferenceStorage& storage, std::int32_t i) {
          const std::string key = prefix + std::to_string(i);
          PreferenceStorage::Transaction group(storage);
          // Short-circuiting skips the commit once a set fails, and leaving the scope then drops
          // the group. The acknowledgement is sent after this function returns, so it follows the
          // commit.
          return storage.SetInt(key + "a", i) && storage.SetString(key + "b", "v") &&
                 storage.SetFloat(key + "c", 1.5f) && group.Commit();
        });
    ASSERT_GE(last, killAfter[round] - 1);

    auto storage = OpenClean();
    ASSERT_TRUE(storage);
    // The group after the last acknowledgement may or may not have landed, but only whole.
    for (std::int32_t i = 0; i <= last + 1; ++i) {
      const std::string key = prefix + std::to_string(i);
      // Each fallback differs from the stored value (-1, "" and 0 against i, "v" and 1.5), so a
      // false flag means that the value is missing or wrong.
      const bool a = storage->GetInt(key + "a", -1) == i;
      const bool b = storage->GetString(key + "b", "") == "v";
      const bool c = storage->GetFloat(key + "c", 0) == 1.5f;
      ASSERT_TRUE(a == b && b == c) << key << ": stored in part (" << a << b << c << ")";
      if (i <= last) {
        ASSERT_TRUE(a) << key << " was acknowledged";
      }
    }
  }
}

// What another reader of the file sees: the committed rows, in key order ("key=value" each).
std::string OnDisk(const fs::path& path) {
  sqlite3* db = nullptr;
  std::string rows;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT key || '=' || substr(value, 1, 8) FROM prefs ORDER BY key", -1, &stmt,
                       nullptr);
    while (stmt != nullptr && sqlite3_step(stmt) == SQLITE_ROW)
      rows += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)) + std::string(" ");
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return rows;
}

// A fault the file meets while a group of writes is made, and how the group ends.
struct GroupFault {
  const char* name;
  enum { kNone, kLockHeld, kDiskFull } fault;
  bool commit;         // the group's Commit is called (else its scope is left)
  const char* reason;  // in Unsaved while the fault lasts; "" when nothing is kept unsaved
};

// A change made before the group (kept unsaved while the fault lasts) and the group itself: whatever the
// file answers, memory holds the group when it was committed and nothing of it otherwise; the file
// holds nothing of either while the fault lasts, and once it is gone one store lands what memory holds.
TEST_F(PreferenceStorageTest, AGroupIsKeptWholeInMemoryAndStoredWholeWhateverTheFileAnswers) {
  const GroupFault faults[] = {
      {"committed", GroupFault::kNone, true, ""},
      {"left without its commit", GroupFault::kNone, false, ""},
      {"committed while another process holds the write lock", GroupFault::kLockHeld, true,
       "locked by another process"},
      {"left while another process holds the write lock", GroupFault::kLockHeld, false,
       "locked by another process"},
      {"committed on a full disk", GroupFault::kDiskFull, true, "the disk is full"},
      {"left on a full disk", GroupFault::kDiskFull, false, "the disk is full"},
  };
  // Longer than the log's free room, so a full disk cannot take it in space left over.
  const std::string gun(64 * 1024, 'g');
  for (const GroupFault& f : faults) {
    SCOPED_TRACE(f.name);
    std::error_code ec;
    fs::remove_all(folder, ec);
    test::SmallDisk disk(2 * 1024 * 1024);
    if (f.fault == GroupFault::kDiskFull) {
      if (!disk.Error().empty()) GTEST_SKIP() << disk.Error();
      path = disk.Folder() / "prefs.db";
    } else {
      path = folder / "prefs.db";
    }
    test::LockHolder other(path);  // started before this process opens the file
    auto storage = OpenClean();
    ASSERT_TRUE(storage);
    ASSERT_TRUE(storage->SetInt("before", 1));
    if (f.fault == GroupFault::kLockHeld) {
      ASSERT_TRUE(other.Hold(-1));
    }
    if (f.fault == GroupFault::kDiskFull) disk.Fill();
    const bool faulty = f.fault != GroupFault::kNone;

    EXPECT_EQ(storage->SetString("waiting", gun), !faulty);
    {
      PreferenceStorage::Transaction group(*storage);
      EXPECT_TRUE(storage->SetInt("coins", 100));
      EXPECT_TRUE(storage->SetString("gun", gun));
      EXPECT_TRUE(storage->DeleteKey("before"));
      if (f.commit) {
        EXPECT_EQ(group.Commit(), !faulty);
      }
    }
    const std::string before = "before=1 ";
    const std::string waiting = "waiting=gggggggg ";
    const std::string group = "coins=100 gun=gggggggg ";
    // Memory, and what the file holds once the fault is gone and one store has run.
    const std::string held = f.commit ? group + waiting : before + waiting;
    EXPECT_EQ(storage->GetInt("coins", -1), f.commit ? 100 : -1);
    EXPECT_EQ(storage->HasKey("before"), !f.commit);
    EXPECT_TRUE(storage->GetString("waiting", "") == gun);
    EXPECT_EQ(OnDisk(path), faulty ? before : held) << "the file holds no part of what is kept";
    EXPECT_NE(storage->Unsaved().find(f.reason), std::string::npos) << storage->Unsaved();
    EXPECT_EQ(storage->Unsaved().empty(), !faulty) << storage->Unsaved();
    if (faulty) {
      const std::string named = f.commit ? "storing \"before\", \"coins\", \"gun\" and 1 more change failed"
                                         : "storing \"waiting\" failed";
      EXPECT_NE(storage->Unsaved().find(named), std::string::npos) << storage->Unsaved();
      EXPECT_NE(storage->Unsaved().find(path.string()), std::string::npos) << storage->Unsaved();
    }

    other.Release();
    disk.Free();
    EXPECT_TRUE(storage->Save()) << storage->Unsaved();
    EXPECT_EQ(storage->Unsaved(), "");
    EXPECT_EQ(OnDisk(path), held);
    storage.reset();
    storage = OpenClean();
    ASSERT_TRUE(storage);
    EXPECT_EQ(storage->GetInt("coins", -1), f.commit ? 100 : -1);
    EXPECT_EQ(storage->GetString("gun", "").size(), f.commit ? gun.size() : 0u);
    EXPECT_EQ(storage->GetInt("before", -1), f.commit ? -1 : 1);
    EXPECT_TRUE(storage->GetString("waiting", "") == gun);
  }
}

// Kept unsaved, a write the file can never take would fail every later store: it is refused at once,
// changes nothing, and a group holding it keeps none of its writes.
TEST_F(PreferenceStorageTest, AValueLongerThanTheFileCanHoldIsRefusedAtOnce) {
  auto storage = OpenClean();
  ASSERT_TRUE(storage);
  const std::string huge(1'000'000'001, 'h');  // SQLite's longest text is 1,000,000,000 bytes
  EXPECT_FALSE(storage->SetString("huge", huge));
  EXPECT_NE(storage->LastError().find("\"huge\" is refused"), std::string::npos) << storage->LastError();
  EXPECT_FALSE(storage->HasKey("huge"));
  {
    PreferenceStorage::Transaction group(*storage);
    EXPECT_TRUE(storage->SetInt("coins", 100));
    EXPECT_FALSE(storage->SetString(huge, "key too long"));
    EXPECT_FALSE(group.Commit());
  }
  EXPECT_FALSE(storage->HasKey("coins"));
  EXPECT_EQ(storage->Unsaved(), "");
  EXPECT_TRUE(storage->SetInt("after", 1)) << "later writes are stored";
  storage.reset();
  storage = OpenClean();
  EXPECT_EQ(storage->GetInt("after", -1), 1);
  EXPECT_FALSE(storage->HasKey("coins"));
}

// One step of a game's writes, and what the file holds when the storage says a commit landed
// (nullptr: no commit is announced for the step).
struct CommitStep {
  const char* name;
  std::function<void(PreferenceStorage&, test::LockHolder&)> step;
  const char* announced;
};

// A platform that copies the file elsewhere after each commit copies exactly what was stored: the
// storage announces every store that reached the file, once, with the file already holding it, and
// nothing else.
TEST_F(PreferenceStorageTest, EveryStoreThatReachesTheFileIsAnnouncedOnceAfterItLanded) {
  using Storage = PreferenceStorage;
  const CommitStep steps[] = {
      {"a write", [](Storage& s, test::LockHolder&) { s.SetInt("coins", 1); }, "coins=1 "},
      {"a deletion", [](Storage& s, test::LockHolder&) { s.DeleteKey("coins"); }, ""},
      {"the deletion of an absent key", [](Storage& s, test::LockHolder&) { s.DeleteKey("none"); }, nullptr},
      {"a committed group",
       [](Storage& s, test::LockHolder&) {
         Storage::Transaction group(s);
         s.SetInt("a", 1);
         s.SetString("b", "x");
         group.Commit();
       },
       "a=1 b=x "},
      {"a group left without its commit",
       [](Storage& s, test::LockHolder&) {
         Storage::Transaction group(s);
         s.SetInt("a", 2);
       },
       nullptr},
      {"a write while another process holds the file",
       [](Storage& s, test::LockHolder& other) {
         ASSERT_TRUE(other.Hold(-1));
         s.SetInt("a", 3);
       },
       nullptr},
      {"a save that stores what was kept",
       [](Storage& s, test::LockHolder& other) {
         other.Release();
         s.Save();
       },
       "a=3 b=x "},
      {"a save with nothing kept", [](Storage& s, test::LockHolder&) { s.Save(); }, nullptr},
  };
  test::LockHolder other(path);  // started before this process opens the file
  auto storage = OpenClean();
  ASSERT_TRUE(storage);
  std::vector<std::string> seen;  // what the file held at each announcement
  storage->OnCommit([&] { seen.push_back(OnDisk(path)); });
  for (const CommitStep& s : steps) {
    SCOPED_TRACE(s.name);
    seen.clear();
    s.step(*storage, other);
    EXPECT_EQ(seen, s.announced ? std::vector<std::string>{s.announced} : std::vector<std::string>{});
  }
}

TEST_F(PreferenceStorageTest, PrefsReturnsTheStorageInUse) {
  auto storage = OpenClean();
  ASSERT_TRUE(storage);
  // The test keeps ownership: a plain pointer is registered, so the storage must outlive its
  // registration.
  engine::UsePrefs(storage.get());
  EXPECT_EQ(&engine::Prefs(), storage.get());
  // Unregistered before the storage is destroyed at the end of the test, so no pointer to a dead
  // object remains for later tests.
  engine::UsePrefs(nullptr);
#ifndef NDEBUG
  // Checked only in builds without NDEBUG, the macro that also disables assert. EXPECT_DEATH runs
  // the call in a child process, so the test runner survives it.
  EXPECT_DEATH(engine::Prefs(), "no preference storage");
#endif
}

}  // namespace
