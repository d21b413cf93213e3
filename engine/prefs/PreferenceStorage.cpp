#include "engine/prefs/PreferenceStorage.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Log.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The layout this build reads and writes, kept in the header field user_version; a file with a higher
// one was saved by a newer version of the game. The random identity of a storage, that its write-ahead
// log must show to be replayed into it, is kept in application_id.
constexpr std::int32_t kLayout = 1;

// Marks (as does 0, from before files were marked) a file of the first layout, which kept the identity
// in user_version and is converted to the current one when it opens.
constexpr std::int32_t kFirstLayoutMark = 0x47484C44;  // "GHLD"

// As SQLite keeps it in its schema table; a file whose table reads otherwise is not this storage.
constexpr const char* kSchema =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";

// Indexed by PreferenceStorage::Statement.
constexpr const char* kStatementSql[] = {
    "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
};

// Files SQLite keeps beside the database; they belong to it and move with it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};
constexpr const char* kCompanionNames[] = {"write-ahead log", "shared memory index", "rollback journal"};

// Commits after which the write-ahead log is copied into the file and begun afresh; bounds its size.
constexpr int kCommitsPerLog = 1000;

// How long a second copy of the game waits for the first to let go of the file.
constexpr auto kLockWait = std::chrono::seconds(2);

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

std::string Failure(const fs::path& path, std::string_view what, std::string_view why = {}) {
  std::string text = "preference database " + Quoted(path) + ": ";
  text += what;
  if (!why.empty()) {
    text += ": ";
    text += why;
  }
  return text;
}

fs::path Folder(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

// Which of the storage's folder and file cannot be written (the folder first: a file cannot be created
// or given its log in it); empty when both can.
std::string ReadOnlyReason(const fs::path& path, int err = 0) {
  if (err == EROFS || access(Folder(path).c_str(), W_OK) != 0)
    return "the folder " + Quoted(Folder(path)) + " is read-only";
  if (access(path.c_str(), F_OK) == 0 && access(path.c_str(), W_OK) != 0) return "the file is read-only";
  return {};
}

// What a failed system call on the storage's files means to the player.
std::string SystemReason(const fs::path& path, int err) {
  switch (err) {
    case EACCES:
    case EPERM:
    case EROFS: {
      const std::string readOnly = ReadOnlyReason(path, err);
      return readOnly.empty() ? std::strerror(err) : readOnly;
    }
    case ENOSPC:
    case EDQUOT:
      return "the disk is full";
    case ENAMETOOLONG:
      return "the path is too long";
    case ELOOP:
      return "it is a symbolic link, which the game does not follow for its saved game";
    case ENOTDIR:
      return "a part of the path is a file, not a folder";
    case EISDIR:
      return "it is a folder, not a file";
    default:
      return std::strerror(err);
  }
}

// What a failed SQLite call means to the player; `reading` tells a failed read from a failed write.
std::string SqliteReason(sqlite3* db, const fs::path& path, int rc, bool reading) {
  const int err = db != nullptr ? sqlite3_system_errno(db) : 0;
  switch (rc & 0xff) {
    case SQLITE_FULL:
      return "the disk is full";
    case SQLITE_READONLY: {
      if (err != 0) return SystemReason(path, err);
      const std::string readOnly = ReadOnlyReason(path);
      return readOnly.empty() ? sqlite3_errstr(rc) : readOnly;
    }
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "it is locked by another process";
    case SQLITE_CANTOPEN:
      return err != 0 ? SystemReason(path, err) : "it cannot be opened";
    case SQLITE_IOERR:
      if (err == ENOSPC || err == EDQUOT) return "the disk is full";
      return std::string(reading ? "it cannot be read: " : "it cannot be written: ") +
             (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    default:
      return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  }
}

bool TooLong(const fs::path& path) {
  if (path.native().size() >= PATH_MAX) return true;
  for (const fs::path& part : path)
    if (part.native().size() > NAME_MAX) return true;
  return false;
}

// The text binders take an int length; an oversized value must fail rather than wrap to a negative
// length (which SQLite reads as "up to the first NUL").
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  if (text.size() > static_cast<std::size_t>(INT_MAX)) return SQLITE_TOOBIG;
  // A null pointer would bind SQL NULL instead of an empty string.
  const char* data = text.data() != nullptr ? text.data() : "";
  return sqlite3_bind_text(stmt, index, data, static_cast<int>(text.size()), SQLITE_STATIC);
}

// Runs a one-off statement to its end; `firstValue` receives the first row's first column as text.
int Exec(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  bool first = true;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (first && firstValue != nullptr) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      *firstValue = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    }
    first = false;
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A file SQLite cannot use as this storage: damaged, not a database at all.
bool IsForeign(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  result += std::string(suffix);
  return result;
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

bool AnyFileExists(const fs::path& base) {
  if (Exists(base)) return true;
  for (const char* suffix : kCompanionSuffixes)
    if (Exists(WithSuffix(base, suffix))) return true;
  return false;
}

// Renames the database and its companion files that exist (all of them, or only the companions) to
// "<path>.corrupt-<unix seconds>[-n]"; an earlier copy moved aside in the same second is never
// overwritten. A link is moved as the link, never followed. `moved` lists the new names.
bool MoveAside(const fs::path& path, bool withDatabase, std::string& moved, std::string& message) {
  const std::string stem = path.string() + ".corrupt-" + std::to_string(std::time(nullptr));
  fs::path aside = stem;
  for (int n = 1; AnyFileExists(aside); ++n) aside = stem + "-" + std::to_string(n);
  moved.clear();
  const auto move = [&](const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
      message = Failure(from, "cannot be moved aside to " + Quoted(to), SystemReason(path, ec.value()));
      return false;
    }
    moved += (moved.empty() ? "" : ", ") + Quoted(to);
    return true;
  };
  if (withDatabase && !move(path, aside)) return false;
  // A stale write-ahead log left at the old name would be replayed into the fresh database.
  for (const char* suffix : kCompanionSuffixes)
    if (Exists(WithSuffix(path, suffix)) && !move(WithSuffix(path, suffix), WithSuffix(aside, suffix)))
      return false;
  return true;
}

std::uint32_t BigEndian(const unsigned char* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
  return v;
}

// The random number a storage was created with: application_id, or user_version in a file of the first
// layout. A write-ahead log that shows another one belongs to another storage.
std::int32_t Identity(std::int32_t application, std::int32_t version) {
  return application == kFirstLayoutMark || application == 0 ? version : application;
}

// What the database file says about itself before SQLite reads it with its companions.
struct Header {
  bool present = false;  // the file exists and holds SQLite's header
  bool empty = false;    // absent or without a byte
  bool wal = false;      // the file is in write-ahead-log mode
  std::uint32_t pageSize = 0;
  std::int32_t identity = 0;
};

// Reads the header through the storage's own descriptor of the file (-1: none, as in memory).
Header ReadHeader(int fd) {
  Header h;
  unsigned char bytes[100] = {};
  const ssize_t got = fd >= 0 ? pread(fd, bytes, sizeof bytes, 0) : 0;
  h.empty = got <= 0;
  if (got != static_cast<ssize_t>(sizeof bytes) || std::memcmp(bytes, "SQLite format 3", 16) != 0) return h;
  h.present = true;
  h.wal = bytes[18] == 2 && bytes[19] == 2;
  h.pageSize = BigEndian(bytes + 16, 2);
  if (h.pageSize == 1) h.pageSize = 65536;
  h.identity = Identity(static_cast<std::int32_t>(BigEndian(bytes + 68, 4)),
                        static_cast<std::int32_t>(BigEndian(bytes + 60, 4)));
  return h;
}

// The page size a write-ahead log was written for; 0 when it holds no complete header.
std::uint32_t WalPageSize(const fs::path& wal) {
  std::ifstream in(wal, std::ios::binary);
  unsigned char bytes[32] = {};
  in.read(reinterpret_cast<char*>(bytes), sizeof bytes);
  return in.gcount() == sizeof bytes ? BigEndian(bytes + 8, 4) : 0;
}

std::uintmax_t SizeOf(const fs::path& path) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  return ec ? 0 : size;
}

// Why the write-ahead log or rollback journal beside the database cannot be its own, judged before
// SQLite would replay it; empty when nothing speaks against it. A log with no frames changes nothing.
std::string StrangerCompanion(const fs::path& path, const Header& h) {
  const fs::path wal = WithSuffix(path, "-wal");
  const fs::path journal = WithSuffix(path, "-journal");
  const bool hasWal = SizeOf(wal) > 0;
  const bool hasJournal = SizeOf(journal) > 0;
  if (!hasWal && !hasJournal) return {};
  const char* what = hasWal ? "a write-ahead log" : "a rollback journal";
  if (h.empty) return std::string(what) + " was left without its database";
  if (!h.present) return {};  // the database itself is refused, and its companions go with it
  if (hasJournal && h.wal) return "a rollback journal was left beside a database that does not use one";
  if (hasWal && !h.wal) return "a write-ahead log was left beside a database that does not use one";
  if (hasWal && WalPageSize(wal) != h.pageSize)
    return "the write-ahead log beside it belongs to another database";
  return {};
}

// Why a companion file is none SQLite may use: a symbolic link (which it never follows) or not a
// regular file; empty when each is a regular file or absent.
std::string OddCompanion(const fs::path& path) {
  for (std::size_t i = 0; i < std::size(kCompanionSuffixes); ++i) {
    const fs::path companion = WithSuffix(path, kCompanionSuffixes[i]);
    struct stat info {};
    if (lstat(companion.c_str(), &info) != 0 || S_ISREG(info.st_mode)) continue;
    return std::string("its ") + kCompanionNames[i] + " " + Quoted(companion) +
           (S_ISLNK(info.st_mode) ? " is a symbolic link, which the game does not follow"
                                  : " is not a regular file");
  }
  return {};
}

// The database file itself, opened (created empty when absent) and locked exclusively, so that a
// second copy of the game never writes it under any of its names (hard links included): the lock is
// on the file, not on its name, and the system drops it when the process ends, however it ends. The
// descriptor must stay open while SQLite has the file open, since closing any descriptor of a file
// drops the process's record locks on it, SQLite's too.
struct FileLock {
  int fd = -1;
  ~FileLock() {
    if (fd >= 0) close(fd);
  }
  bool Take(const fs::path& path, std::string& message) {
    const auto until = std::chrono::steady_clock::now() + kLockWait;
    for (;;) {
      if (fd < 0) {
        // O_NONBLOCK: opening a pipe or a device named as the save must not wait for a writer.
        fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd < 0) {
          message = Failure(path, "cannot be opened", SystemReason(path, errno));
          return false;
        }
      }
      struct stat held {};
      struct stat named {};
      if (fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
        message = Failure(path, "cannot be used", "it is not a regular file");
        return false;
      }
      if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // While this copy waited, the one holding the file may have moved it aside: lock the new one.
        if (lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
          return true;
        close(std::exchange(fd, -1));
        continue;
      }
      if (errno != EWOULDBLOCK && errno != EINTR) {
        message = Failure(path, "cannot be locked", SystemReason(path, errno));
        return false;
      }
      if (std::chrono::steady_clock::now() >= until) {
        message =
            Failure(path, "is in use by another process (is the game already running?); close it first");
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
};

// Reads one integer pragma, such as "PRAGMA user_version".
int Pragma(sqlite3* db, const char* sql, std::int32_t& value) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    value = sqlite3_column_int(stmt, 0);
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  return rc;
}

// A random identity for a new storage; never one that marks a file of the first layout.
std::int32_t NewIdentity() {
  std::mt19937 random(std::random_device{}());
  std::int32_t identity = kFirstLayoutMark;
  while (identity == kFirstLayoutMark)
    identity = std::uniform_int_distribution<std::int32_t>(1, INT32_MAX)(random);
  return identity;
}

std::string Text(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

// What a file's tables hold: nothing yet, this storage's table (with plain indexes over its columns),
// that table with more beside it (columns, tables or other indexes: a newer version's layout), or
// something else. `why` says what is more or other.
enum class Layout { Empty, Ours, Newer, Other };

// The objects of a file's schema, sorted by what they say about its layout.
struct Schema {
  int objects = 0;
  bool hasTable = false;
  std::string table;  // the statement that made the table of values
  bool other = false;
  std::vector<std::string> indexes, more;
};

int ReadSchema(sqlite3* db, Schema& schema) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema", -1, &stmt, nullptr);
  while (stmt != nullptr && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    ++schema.objects;
    const std::string type = Text(stmt, 0), name = Text(stmt, 1), sql = Text(stmt, 3);
    if (type == "table" && name == "prefs") {
      schema.hasTable = true;
      schema.table = sql;
    } else if (type == "index" && Text(stmt, 2) == "prefs")
      schema.indexes.push_back(name);
    else if ((type == "table" && name.rfind("sqlite_", 0) != 0) || type == "view" || type == "index")
      schema.more.push_back(name);  // SQLite's own tables (statistics) are not a layout's
    else if (type != "table")
      schema.other = true;  // a trigger would act on every write
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Whether the table of values keeps this layout's columns, as they were, first, with more after them:
// a newer layout's table.
int ReadMoreColumns(sqlite3* db, bool& more) {
  constexpr const char* kColumns[][3] = {{"key", "TEXT", "1"}, {"kind", "INTEGER", "1"}, {"value", "", "0"}};
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT name, type, \"notnull\" FROM pragma_table_xinfo('prefs')", -1,
                              &stmt, nullptr);
  int column = 0;
  bool same = true;
  while (stmt != nullptr && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (column < 3)
      same = same && Text(stmt, 0) == kColumns[column][0] && Text(stmt, 1) == kColumns[column][1] &&
             Text(stmt, 2) == kColumns[column][2];
    ++column;
  }
  sqlite3_finalize(stmt);
  more = same && column > 3;
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Adds to `more` each of `indexes` that covers more than the table's own columns. An index over
// those only changes how fast rows are found; one over anything else (an expression, a part of the
// rows) is a newer layout's.
int ReadOddIndexes(sqlite3* db, const std::vector<std::string>& indexes, std::vector<std::string>& more) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db,
                              "SELECT (SELECT count(*) FROM pragma_index_info(?1) WHERE cid < 0) + "
                              "(SELECT count(*) FROM pragma_index_list('prefs') WHERE name = ?1 AND partial)",
                              -1, &stmt, nullptr);
  for (const std::string& index : indexes) {
    if (rc == SQLITE_OK) rc = BindText(stmt, 1, index);
    if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      if (sqlite3_column_int(stmt, 0) != 0) more.push_back(index);
      rc = SQLITE_OK;
    }
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
  return rc;
}

int ReadLayout(sqlite3* db, Layout& layout, std::string& why) {
  Schema schema;
  int rc = ReadSchema(db, schema);
  layout = schema.objects == 0 ? Layout::Empty : Layout::Ours;
  if (rc != SQLITE_OK || schema.objects == 0) return rc;
  if (!schema.hasTable || schema.other) {
    layout = Layout::Other;
    why = "its table of values has another layout";
    return rc;
  }
  if (schema.table != kSchema) {
    bool more = false;
    rc = ReadMoreColumns(db, more);
    layout = more ? Layout::Newer : Layout::Other;
    why = more ? "its table of values has more columns" : "its table of values has another layout";
    return rc;
  }
  rc = ReadOddIndexes(db, schema.indexes, schema.more);
  if (rc != SQLITE_OK) return rc;
  if (!schema.more.empty()) {
    layout = Layout::Newer;
    why = "it holds more than its table of values (" + Quoted(schema.more.front()) + ")";
  }
  return rc;
}

// What a stored column holds, for a message: the int 3, the float 2.5, the text "yes" (cut after 64
// characters), a blob of 2 bytes, or no value.
std::string Held(sqlite3_stmt* stmt, int column) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
      return "the int " + std::to_string(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT: {
      char text[64];
      const std::to_chars_result written =
          std::to_chars(text, text + sizeof text, sqlite3_column_double(stmt, column));
      return "the float " + std::string(text, written.ptr);
    }
    case SQLITE_TEXT:
      return "the text \"" + Text(stmt, column).substr(0, 64) + "\"";
    case SQLITE_BLOB:
      return "a blob of " + std::to_string(sqlite3_column_bytes(stmt, column)) + " bytes";
    default:
      return "no value";
  }
}

// The path SQLite is given for the save at `path`: its folder, made where missing, followed through
// symbolic links. Empty, with `message` saying why, where that fails.
fs::path RealPath(const fs::path& path, std::string& message) {
  if (TooLong(path)) {
    message = Failure(path, "cannot be used", "the path is too long");
    return {};
  }
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  if (ec) {
    message = Failure(path, "cannot create its folder " + Quoted(path.parent_path()),
                      SystemReason(path, ec.value()));
    return {};
  }
  // SQLite refuses a path through any symbolic link; the folders above the save are followed here (a
  // linked home folder is common), so that only the file and its companions are held to it.
  const fs::path folder = fs::canonical(Folder(path), ec);
  if (ec) {
    message = Failure(path, "cannot open its folder " + Quoted(Folder(path)), SystemReason(path, ec.value()));
    return {};
  }
  return folder / path.filename();
}

// What an open moved aside from the save at `path`, and why, for the log and the player.
struct SetAside {
  const fs::path& path;
  std::string what;
  bool fresh;  // no saved progress is kept: there was none, or it was set aside

  // Moves the save's companions (and the database itself, `withDatabase`) aside for `why`; false, with
  // `message` saying why, if they cannot be.
  bool Move(bool withDatabase, const std::string& why, std::string& message) {
    std::string moved;
    if (!MoveAside(path, withDatabase, moved, message)) return false;
    what += (what.empty() ? "" : "; ") + why + "; it was moved aside as " + moved;
    fresh = fresh || withDatabase;
    return true;
  }

  // Moves aside companion files that are not the database's (see OddCompanion, StrangerCompanion).
  bool MoveStrayCompanions(const Header& header, std::string& message) {
    std::string odd = OddCompanion(path);
    if (odd.empty()) odd = StrangerCompanion(path, header);
    return odd.empty() || Move(false, odd, message);
  }

  // What was set aside, for the log, and whether the saved progress survived it.
  std::string Report() const {
    return Failure(path,
                   what + (fresh ? "; the game starts from fresh storage" : "; the saved progress is kept"));
  }
};

// Resets a statement used for one call so its locks and bindings never outlive the call.
struct ResetOnExit {
  sqlite3_stmt* stmt;
  ~ResetOnExit() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

}  // namespace

PreferenceStorage::OpenResult PreferenceStorage::Open(const fs::path& path) {
  OpenResult result;
  if (path.empty()) {
    result.message = "preference database: the path is empty";
    return result;
  }
  const bool inMemory = path == ":memory:";
  if (inMemory) {
    if (Connect(path, path, -1, result.storage, result.message) != Outcome::Open) result.storage.reset();
    return result;
  }
  const fs::path real = RealPath(path, result.message);
  if (real.empty()) return result;
  FileLock lock;
  if (!lock.Take(path, result.message)) return result;

  const Header header = ReadHeader(lock.fd);
  SetAside aside{path, {}, header.empty};
  if (!aside.MoveStrayCompanions(header, result.message)) return result;
  Outcome outcome = Connect(path, real, lock.fd, result.storage, result.message);
  if (outcome == Outcome::StrangerLog) {
    // The database is sound on its own: only the log that does not belong to it goes.
    result.storage.reset();
    if (!aside.Move(false, result.message, result.message)) return result;
    outcome = Connect(path, real, lock.fd, result.storage, result.message);
  }
  if (outcome == Outcome::Refused) {
    result.storage.reset();  // the file must be closed before it can be moved
    if (!aside.Move(true, result.message, result.message)) return result;
    // The file moved aside stays locked until the fresh one at its name is.
    FileLock next;
    if (!next.Take(path, result.message)) return result;
    std::swap(lock.fd, next.fd);
    outcome = Connect(path, real, lock.fd, result.storage, result.message);
    if (outcome == Outcome::Refused || outcome == Outcome::StrangerLog)
      result.message = "a fresh database is refused: " + result.message;
  }
  if (outcome != Outcome::Open) {
    result.storage.reset();
    // Connect names the file in the failures it ends with; what it left to this open to act on is
    // named here, so that no open fails without saying why and where.
    if (outcome == Outcome::Refused || outcome == Outcome::StrangerLog)
      result.message = Failure(path, "cannot be opened", result.message);
    return result;
  }
  result.storage->lockFd_ = std::exchange(lock.fd, -1);
  if (!aside.what.empty()) {
    result.message = aside.Report();
    result.storage->resetNotice_ = "storage was reset: " + aside.what.substr(0, aside.what.find(';'));
  }
  return result;
}

PreferenceStorage::Outcome PreferenceStorage::Connect(const fs::path& path, const fs::path& sqlitePath,
                                                      int fd, std::unique_ptr<PreferenceStorage>& out,
                                                      std::string& message) {
  const Header header = ReadHeader(fd);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(sqlitePath.c_str(), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
  // SQLite hands back a connection to close even when the open fails.
  out.reset(new PreferenceStorage(db, path));
  if (rc != SQLITE_OK) {
    message = Failure(path, "cannot be opened", SqliteReason(db, path, rc, false));
    return Outcome::Failed;
  }
  // Until the file is known to be this storage, closing must not copy a write-ahead log into it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(db, static_cast<int>(kBusyWait.count()));
  if (sqlite3_db_readonly(db, "main") == 1) {
    const std::string readOnly = ReadOnlyReason(path);
    message = Failure(path, "cannot be written", readOnly.empty() ? "it opens read-only" : readOnly);
    return Outcome::Failed;
  }

  std::string check;
  rc = Exec(db, "PRAGMA quick_check", &check);
  if (IsForeign(rc) || (rc == SQLITE_OK && check != "ok")) {
    message = rc == SQLITE_OK ? "it is damaged (" + check + ")"
                              : ((rc & 0xff) == SQLITE_NOTADB
                                     ? std::string("it is not a database")
                                     : "it is damaged (" + std::string(sqlite3_errmsg(db)) + ")");
    return Outcome::Refused;
  }
  std::int32_t application = 0;
  std::int32_t version = 0;
  if (rc == SQLITE_OK) rc = Pragma(db, "PRAGMA application_id", application);
  if (rc == SQLITE_OK) rc = Pragma(db, "PRAGMA user_version", version);
  if (rc != SQLITE_OK) {
    message = Failure(path, "cannot be opened", SqliteReason(db, path, rc, true));
    return Outcome::Failed;
  }
  if (header.present && Identity(application, version) != header.identity) {
    message = "the write-ahead log beside it belongs to another database";
    return Outcome::StrangerLog;
  }
  const Outcome setUp = out->SetUp(application, version, message);
  if (setUp != Outcome::Open) return setUp;
  if (!out->Load(message)) return Outcome::Failed;
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  if (!out->RestartLog()) {
    message = out->lastError_;
    return Outcome::Failed;
  }
  return Outcome::Open;
}

// Tells this storage from a newer version's (left as it is) and from anything else (set aside), by the
// file's tables and its layout version; creates the table in an empty file, converts a file of the
// first layout in place, and prepares the statements.
PreferenceStorage::Outcome PreferenceStorage::SetUp(std::int32_t application, std::int32_t version,
                                                    std::string& message) {
  Layout layout = Layout::Other;
  std::string why;
  int rc = ReadLayout(db_, layout, why);
  if (rc != SQLITE_OK) {
    message = Failure(path_, "cannot be read", SqliteReason(db_, path_, rc, true));
    return Outcome::Failed;
  }
  const bool first = application == 0 ? version >= 0 : application == kFirstLayoutMark && version > 0;
  if (layout == Layout::Ours && !first && version > kLayout) {
    layout = Layout::Newer;
    why = "its layout version is " + std::to_string(version) + ", this version reads " +
          std::to_string(kLayout);
  } else if (layout == Layout::Ours && !first && version != kLayout) {
    message = "its layout version " + std::to_string(version) + " is none that Gatehold wrote";
    return Outcome::Refused;
  }
  if (layout == Layout::Newer) {
    message = Failure(path_, "was saved by a newer version of Gatehold", why) +
              "; it is left as it is: play it with that version, or move it away to start afresh";
    return Outcome::Newer;
  }
  if (layout == Layout::Other) {
    message = why;
    return Outcome::Refused;
  }
  // Only a file known to be this storage is changed, from here on.
  if (!SetJournal(message)) return Outcome::Failed;
  if (layout == Layout::Empty || first) {
    // A first-layout file keeps its own identity; the values of a converted file stay as they are.
    const bool keep = layout == Layout::Ours && version > 0 && version != kFirstLayoutMark;
    if (!Stamp(layout == Layout::Empty, keep ? version : NewIdentity(), message)) return Outcome::Failed;
  } else {
    identity_ = application;
  }
  return PrepareStatements(message) ? Outcome::Open : Outcome::Failed;
}

bool PreferenceStorage::SetJournal(std::string& message) {
  std::string mode;
  int rc = Exec(db_, "PRAGMA journal_mode=WAL", &mode);
  if (rc == SQLITE_OK)
    // NORMAL is only power-safe with a write-ahead log; where the file system cannot host one, every
    // commit syncs instead.
    rc = Exec(db_, mode == "wal" ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL");
  if (rc != SQLITE_OK) message = Failure(path_, "cannot be set up", SqliteReason(db_, path_, rc, false));
  return rc == SQLITE_OK;
}

bool PreferenceStorage::Stamp(bool create, std::int32_t identity, std::string& message) {
  identity_ = identity;
  const std::string sql = std::string("BEGIN IMMEDIATE;") + (create ? std::string(kSchema) + ";" : "") +
                          "PRAGMA application_id=" + std::to_string(identity_) +
                          ";PRAGMA user_version=" + std::to_string(kLayout) + ";COMMIT";
  int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = Exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)");
  if (rc == SQLITE_OK) return true;
  if (sqlite3_get_autocommit(db_) == 0) Exec(db_, "ROLLBACK");
  message = Failure(path_, "cannot be set up", SqliteReason(db_, path_, rc, false));
  return false;
}

bool PreferenceStorage::PrepareStatements(std::string& message) {
  // The log is checkpointed by RestartLog, never in the middle of a generation.
  const int rc = Exec(db_, "PRAGMA wal_autocheckpoint=0");
  if (rc != SQLITE_OK) {
    message = Failure(path_, "cannot be set up", SqliteReason(db_, path_, rc, false));
    return false;
  }
  for (int i = 0; i < kStatementCount; ++i) {
    if (sqlite3_prepare_v3(db_, kStatementSql[i], -1, SQLITE_PREPARE_PERSISTENT, &statements_[i], nullptr) !=
        SQLITE_OK) {
      message = Failure(path_, "cannot be set up", sqlite3_errmsg(db_));
      return false;
    }
  }
  return true;
}

// Reads every row into memory, as written: a row this storage cannot hold is kept as unreadable, so
// that its key still counts as stored and reading it reports why.
bool PreferenceStorage::Load(std::string& message) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &stmt, nullptr);
  while (stmt != nullptr && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_blob(stmt, 0));
    std::string name(key != nullptr ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    const std::int64_t kind = sqlite3_column_int64(stmt, 1);
    const int type = sqlite3_column_type(stmt, 2);
    Value v;
    v.kind = Kind::Unreadable;
    if (kind == static_cast<int>(Kind::Int) && type == SQLITE_INTEGER) {
      v.kind = Kind::Int;
      v.integer = sqlite3_column_int64(stmt, 2);
    } else if (kind == static_cast<int>(Kind::Float) && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
      v.kind = Kind::Float;
      v.real = sqlite3_column_double(stmt, 2);
    } else if (kind == static_cast<int>(Kind::Float) && type == SQLITE_NULL) {
      v.kind = Kind::Float;  // SQLite stores NaN as NULL
      v.real = std::numeric_limits<double>::quiet_NaN();
    } else if (kind == static_cast<int>(Kind::String) && type == SQLITE_TEXT) {
      v.kind = Kind::String;
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
      v.text.assign(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2)));
    } else if (kind >= static_cast<int>(Kind::Int) && kind <= static_cast<int>(Kind::String)) {
      constexpr const char* kKinds[] = {"an int", "a float", "text"};
      v.text = std::string("stored as ") + kKinds[kind] + ", it holds " + Held(stmt, 2);
    } else {
      v.text = "its row holds an unknown kind " + std::to_string(kind) + " of value";
    }
    values_.insert_or_assign(std::move(name), std::move(v));
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) {
    message = Failure(path_, "cannot be read", SqliteReason(db_, path_, rc, true));
    return false;
  }
  return true;
}

PreferenceStorage::~PreferenceStorage() {
  // The last try for what could not be stored while the game ran.
  if (groupDepth_ == 0 && !Save()) Log::Error(Failure(path_, "closed with changes that are not stored"));
  for (sqlite3_stmt* stmt : statements_) sqlite3_finalize(stmt);
  sqlite3_close_v2(db_);
  if (lockFd_ >= 0) close(lockFd_);
}

void PreferenceStorage::Unreadable(std::string_view key, std::string_view why) {
  lastError_ = Failure(path_, "reading \"" + std::string(key.substr(0, 64)) + "\" failed", why);
  Log::Error(lastError_);
}

const PreferenceStorage::Value* PreferenceStorage::Find(std::string_view key, Kind kind) {
  const auto it = values_.find(key);
  if (it == values_.end()) return nullptr;
  if (it->second.kind == Kind::Unreadable) {
    Unreadable(key, it->second.text);
    return nullptr;
  }
  return it->second.kind == kind ? &it->second : nullptr;
}

// Copies the log into the file and starts a new one whose first frame is the header page with this
// storage's identity: a log left beside another file after a kill then shows whose it is.
bool PreferenceStorage::RestartLog() {
  commitsInLog_ = 0;
  const std::string sql = "PRAGMA application_id=" + std::to_string(identity_);
  int rc = Exec(db_, "PRAGMA wal_checkpoint(RESTART)");
  if (rc == SQLITE_OK) rc = Exec(db_, sql.c_str());
  if (rc == SQLITE_OK) return true;
  lastError_ = Failure(path_, "cannot be written", SqliteReason(db_, path_, rc, false));
  return false;
}

bool PreferenceStorage::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

// A row SQLite can never hold is refused at once: kept for storing, it would fail every later store
// and keep all other changes from the file with it.
bool PreferenceStorage::Refused(std::string_view key, std::size_t valueBytes) {
  // A row's own bytes besides its key and value: its header and the kind.
  constexpr std::size_t kRowOverhead = 32;
  const auto limit = static_cast<std::size_t>(sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, -1));
  if (key.size() <= limit && valueBytes <= limit - key.size() &&
      kRowOverhead <= limit - key.size() - valueBytes)
    return false;
  lastError_ = Failure(
      path_, "setting \"" + std::string(key.substr(0, 64)) + "\" is refused",
      "the key and its value are longer than the " + std::to_string(limit) + " bytes a saved value can hold");
  Log::Error(lastError_);
  if (groupDepth_ > 0) groupFailed_ = true;
  return true;
}

bool PreferenceStorage::Set(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it != values_.end())
    it->second = std::move(value);
  else
    it = values_.emplace(std::string(key), std::move(value)).first;
  pending_.insert(it->first);
  return Changed();
}

bool PreferenceStorage::Changed() {
  if (groupDepth_ > 0) return true;
  return Save(unsaved_.empty() ? kBusyWait : std::chrono::milliseconds(0));
}

// Writes the value in memory under `key` into the open transaction, or deletes the key's row when memory
// holds none.
int PreferenceStorage::Put(const std::string& key) {
  const auto it = values_.find(key);
  sqlite3_stmt* stmt = statements_[it != values_.end() ? kUpsert : kDelete];
  ResetOnExit reset{stmt};
  int rc = BindText(stmt, 1, key);
  if (rc == SQLITE_OK && it != values_.end()) {
    const Value& v = it->second;
    rc = sqlite3_bind_int(stmt, 2, static_cast<int>(v.kind));
    if (rc != SQLITE_OK) return rc;
    if (v.kind == Kind::Int)
      rc = sqlite3_bind_int64(stmt, 3, v.integer);
    else if (v.kind == Kind::Float)
      rc = sqlite3_bind_double(stmt, 3, v.real);  // NaN goes in as NULL; loading turns it back
    else
      rc = BindText(stmt, 3, v.text);
  }
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The changes not stored yet, for messages: a few keys in order and how many more.
std::string PreferenceStorage::PendingNames() const {
  constexpr std::size_t kNamed = 3;
  std::vector<std::string_view> keys(pending_.begin(), pending_.end());
  const std::size_t named = std::min(keys.size(), kNamed);
  std::partial_sort(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(named), keys.end());
  std::string text = pendingClear_ ? "the deletion of every key" : "";
  for (std::size_t i = 0; i < named; ++i)
    text += (text.empty() ? "\"" : ", \"") + std::string(keys[i].substr(0, 64)) + "\"";
  if (keys.size() > named)
    text += " and " + std::to_string(keys.size() - named) +
            (keys.size() - named > 1 ? " more changes" : " more change");
  return text;
}

bool PreferenceStorage::Save(std::chrono::milliseconds wait) {
  if (groupDepth_ > 0) return false;
  if (pending_.empty() && !pendingClear_) return true;
  sqlite3_busy_timeout(db_, static_cast<int>(wait.count()));
  // IMMEDIATE takes the write lock first, so that nothing is written unless all of it can be.
  int rc = Exec(db_, "BEGIN IMMEDIATE");
  if (rc == SQLITE_OK && pendingClear_) {
    ResetOnExit reset{statements_[kDeleteAll]};
    rc = sqlite3_step(statements_[kDeleteAll]);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) rc = Put(*it);
  if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT");
  const std::string why = rc != SQLITE_OK ? SqliteReason(db_, path_, rc, false) : "";
  // After a failed COMMIT SQLite may already have rolled back; then this one has nothing to undo.
  if (sqlite3_get_autocommit(db_) == 0) Exec(db_, "ROLLBACK");
  sqlite3_busy_timeout(db_, static_cast<int>(kBusyWait.count()));
  if (rc != SQLITE_OK) {
    const bool first = unsaved_.empty();
    unsaved_ = Failure(path_, "storing " + PendingNames() + " failed", why);
    lastError_ = unsaved_;
    if (first) Log::Error(unsaved_ + "; the game keeps it and tries again");
    return false;
  }
  if (!unsaved_.empty()) Log::Info(Failure(path_, "every change is stored again"));
  unsaved_.clear();
  pending_.clear();
  pendingClear_ = false;
  if (++commitsInLog_ >= kCommitsPerLog) RestartLog();
  if (onCommit_) onCommit_();
  return true;
}

void PreferenceStorage::BeginGroup() {
  if (groupDepth_++ > 0) return;
  groupFailed_ = false;
  groupStart_ = {values_, pending_, pendingClear_};
}

bool PreferenceStorage::EndGroup(bool commit) {
  assert(groupDepth_ > 0 && "a group of writes ended twice");
  if (!commit) {
    groupFailed_ = true;
    if (groupDepth_ > 1)
      lastError_ = Failure(path_, "a group of writes joined to another was left before its commit");
  }
  if (--groupDepth_ > 0) return !groupFailed_;
  Group start = std::move(groupStart_);
  groupStart_ = {};
  if (!groupFailed_) return Changed();
  // Nothing of the group was stored: memory and what is kept for storing go back to its start.
  values_ = std::move(start.values);
  pending_ = std::move(start.pending);
  pendingClear_ = start.pendingClear;
  return false;
}

bool PreferenceStorage::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  // Absent in memory is absent in the file, or its deletion is kept already.
  if (it == values_.end()) return Changed();
  pending_.insert(it->first);
  values_.erase(it);
  return Changed();
}

bool PreferenceStorage::DeleteAll() {
  values_.clear();
  pending_.clear();
  pendingClear_ = true;
  return Changed();
}

bool PreferenceStorage::SetInt(std::string_view key, std::int32_t value) {
  if (Refused(key, 0)) return false;
  return Set(key, {Kind::Int, value, 0, {}});
}

bool PreferenceStorage::SetFloat(std::string_view key, float value) {
  if (Refused(key, 0)) return false;
  return Set(key, {Kind::Float, 0, static_cast<double>(value), {}});
}

bool PreferenceStorage::SetString(std::string_view key, std::string_view value) {
  if (Refused(key, value.size())) return false;
  return Set(key, {Kind::String, 0, 0, std::string(value)});
}

bool PreferenceStorage::Holds(std::string_view key, Kind kind) const {
  const auto it = values_.find(key);
  if (it == values_.end() || it->second.kind != kind) return false;
  const Value& v = it->second;
  switch (kind) {
    case Kind::Int:
      return v.integer >= std::numeric_limits<std::int32_t>::min() &&
             v.integer <= std::numeric_limits<std::int32_t>::max();
    case Kind::Float:
      return std::isnan(v.real) || static_cast<double>(static_cast<float>(v.real)) == v.real;
    case Kind::String:
      return true;
    case Kind::Unreadable:
      return false;
  }
  return false;
}

std::string PreferenceStorage::Describe(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return {};
  const Value& v = it->second;
  switch (v.kind) {
    case Kind::Int:
      return "the int " + std::to_string(v.integer);
    case Kind::Float: {
      char text[64];
      const std::to_chars_result written = std::to_chars(text, text + sizeof text, v.real);
      return "the float " + std::string(text, written.ptr);
    }
    case Kind::String: {
      constexpr std::size_t kShown = 64;
      return "the text \"" + v.text.substr(0, kShown) + (v.text.size() > kShown ? "...\"" : "\"");
    }
    case Kind::Unreadable:
      break;
  }
  return "a damaged row (" + v.text + ")";
}

std::int32_t PreferenceStorage::GetInt(std::string_view key, std::int32_t fallback) {
  const Value* v = Find(key, Kind::Int);
  if (v == nullptr) return fallback;
  if (v->integer < std::numeric_limits<std::int32_t>::min() ||
      v->integer > std::numeric_limits<std::int32_t>::max()) {
    Unreadable(key, "it holds " + std::to_string(v->integer) + ", which a 32-bit integer cannot hold");
    return fallback;
  }
  return static_cast<std::int32_t>(v->integer);
}

float PreferenceStorage::GetFloat(std::string_view key, float fallback) {
  const Value* v = Find(key, Kind::Float);
  if (v == nullptr) return fallback;
  const auto value = static_cast<float>(v->real);
  if (static_cast<double>(value) != v->real && !std::isnan(v->real)) {
    Unreadable(key, "it holds " + std::to_string(v->real) + ", which a 32-bit float cannot hold as written");
    return fallback;
  }
  return value;
}

std::string PreferenceStorage::GetString(std::string_view key, std::string_view fallback) {
  const Value* v = Find(key, Kind::String);
  return v != nullptr ? v->text : std::string(fallback);
}

}  // namespace engine
