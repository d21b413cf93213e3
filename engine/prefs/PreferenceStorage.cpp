#include "engine/prefs/PreferenceStorage.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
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
#include <limits>
#include <random>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/Log.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Marks a database as this game's storage (header field application_id, "GHLD").
constexpr std::int32_t kApplicationId = 0x47484C44;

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

// What a failed system call on the storage's files means to the player.
std::string SystemReason(const fs::path& path, int err) {
  switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
      if (access(Folder(path).c_str(), W_OK) != 0 || err == EROFS)
        return "the folder " + Quoted(Folder(path)) + " is read-only";
      return "the file is read-only";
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
    case SQLITE_READONLY:
      return err != 0 ? SystemReason(path, err) : "the file is read-only";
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
// overwritten.
bool MoveAside(const fs::path& path, bool withDatabase, fs::path& aside, std::string& message) {
  const std::string stem = path.string() + ".corrupt-" + std::to_string(std::time(nullptr));
  aside = stem;
  for (int n = 1; AnyFileExists(aside); ++n) aside = stem + "-" + std::to_string(n);
  std::error_code ec;
  if (withDatabase) {
    fs::rename(path, aside, ec);
    if (ec) {
      message = Failure(path, "cannot be moved aside to " + Quoted(aside), SystemReason(path, ec.value()));
      return false;
    }
  }
  // A stale write-ahead log left at the old name would be replayed into the fresh database.
  for (const char* suffix : kCompanionSuffixes) {
    const fs::path companion = WithSuffix(path, suffix);
    if (!Exists(companion)) continue;
    fs::rename(companion, WithSuffix(aside, suffix), ec);
    if (ec) {
      message = Failure(companion, "cannot be moved aside to " + Quoted(WithSuffix(aside, suffix)),
                        SystemReason(path, ec.value()));
      return false;
    }
  }
  return true;
}

std::uint32_t BigEndian(const unsigned char* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
  return v;
}

// What the database file says about itself before SQLite reads it with its companions.
struct Header {
  bool present = false;  // the file exists and holds SQLite's header
  bool empty = false;    // absent or without a byte
  bool wal = false;      // the file is in write-ahead-log mode
  std::uint32_t pageSize = 0;
  std::uint32_t identity = 0;  // user_version: the random number the storage was created with
};

Header ReadHeader(const fs::path& path) {
  Header h;
  std::ifstream in(path, std::ios::binary);
  unsigned char bytes[100] = {};
  in.read(reinterpret_cast<char*>(bytes), sizeof bytes);
  h.empty = in.gcount() == 0;
  if (in.gcount() != sizeof bytes || std::memcmp(bytes, "SQLite format 3", 16) != 0) return h;
  h.present = true;
  h.wal = bytes[18] == 2 && bytes[19] == 2;
  h.pageSize = BigEndian(bytes + 16, 2);
  if (h.pageSize == 1) h.pageSize = 65536;
  h.identity = BigEndian(bytes + 60, 4);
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

// Holds "<path>.lock" for the storage's life, so that a second copy of the game never writes the same
// file (an exclusive lock; the system drops it when the process ends, however it ends).
int LockFile(const fs::path& path, std::string& message) {
  const fs::path lock = WithSuffix(path, ".lock");
  const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    message = Failure(path, "cannot be locked", SystemReason(path, errno));
    return -1;
  }
  const auto until = std::chrono::steady_clock::now() + kLockWait;
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) {
      message = Failure(path, "cannot be locked", SystemReason(path, errno));
    } else if (std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    } else {
      message = Failure(path, "is in use by another process (is the game already running?); close it first");
    }
    close(fd);
    return -1;
  }
  return fd;
}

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
    if (Connect(path, result.storage, result.message) != Outcome::Open) result.storage.reset();
    return result;
  }
  if (TooLong(path)) {
    result.message = Failure(path, "cannot be used", "the path is too long");
    return result;
  }
  std::error_code ec;
  if (path.has_parent_path()) {
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
      result.message = Failure(path, "cannot create its folder " + Quoted(path.parent_path()),
                               SystemReason(path, ec.value()));
      return result;
    }
  }
  if (fs::is_symlink(path, ec)) {
    result.message = Failure(path, "cannot be used", SystemReason(path, ELOOP));
    return result;
  }
  const int lock = LockFile(path, result.message);
  if (lock < 0) return result;

  std::string setAside;  // why the stored files were set aside, for the log and the player
  fs::path aside;
  const std::string stranger = StrangerCompanion(path, ReadHeader(path));
  if (!stranger.empty()) {
    if (!MoveAside(path, false, aside, result.message)) {
      close(lock);
      return result;
    }
    setAside = stranger + "; it was moved aside as " + Quoted(aside.string() + "-wal/-journal");
  }
  Outcome outcome = Connect(path, result.storage, result.message);
  if (outcome == Outcome::StrangerLog) {
    // The database is sound on its own: only the log that does not belong to it goes.
    result.storage.reset();
    if (!MoveAside(path, false, aside, result.message)) {
      close(lock);
      return result;
    }
    setAside = "the write-ahead log beside it belongs to another database; it was moved aside as " +
               Quoted(aside.string() + "-wal");
    outcome = Connect(path, result.storage, result.message);
  }
  if (outcome == Outcome::Refused) {
    result.storage.reset();  // the file must be closed before it can be moved
    const std::string why = result.message;
    if (!MoveAside(path, true, aside, result.message)) {
      close(lock);
      return result;
    }
    setAside = why + "; it was moved to " + Quoted(aside);
    outcome = Connect(path, result.storage, result.message);
    if (outcome == Outcome::Refused || outcome == Outcome::StrangerLog)
      result.message = Failure(path, "a fresh database is refused", result.message);
  }
  if (outcome != Outcome::Open) {
    result.storage.reset();
    close(lock);
    return result;
  }
  result.storage->lockFd_ = lock;
  if (!setAside.empty()) {
    result.message = Failure(path, setAside + "; the game starts from fresh storage");
    result.storage->resetNotice_ = "storage was reset: " + setAside.substr(0, setAside.find(';'));
  }
  return result;
}

PreferenceStorage::Outcome PreferenceStorage::Connect(const fs::path& path,
                                                      std::unique_ptr<PreferenceStorage>& out,
                                                      std::string& message) {
  const Header header = ReadHeader(path);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db,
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
    message = Failure(path, "cannot be written", "the file is read-only");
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
  if (rc != SQLITE_OK) {
    message = Failure(path, "cannot be opened", SqliteReason(db, path, rc, true));
    return Outcome::Failed;
  }
  std::string identity;
  if (header.present && Exec(db, "PRAGMA user_version", &identity) == SQLITE_OK &&
      std::stoul(identity) != header.identity) {
    return Outcome::StrangerLog;
  }
  if (!out->SetUp(message))
    return message.rfind("preference database", 0) == 0 ? Outcome::Failed : Outcome::Refused;
  if (!out->Load(message)) return Outcome::Failed;
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  if (!out->RestartLog()) {
    message = out->lastError_;
    return Outcome::Failed;
  }
  return Outcome::Open;
}

// Checks that the file holds this storage's one table as it creates it (a file of another program or
// another layout, or a table without its key constraint, is refused: its message does not start with
// "preference database"), creates it in an empty file, and prepares the statements.
bool PreferenceStorage::SetUp(std::string& message) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT type, name, sql FROM sqlite_schema", -1, &stmt, nullptr);
  int objects = 0;
  bool ours = true;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    ++objects;
    const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
    ours = ours && sql != nullptr && std::strcmp(sql, kSchema) == 0;
  }
  sqlite3_finalize(stmt);
  std::string application;
  if (rc == SQLITE_DONE) rc = Exec(db_, "PRAGMA application_id", &application);
  if (rc != SQLITE_OK) {
    message = Failure(path_, "cannot be read", SqliteReason(db_, path_, rc, true));
    return false;
  }
  if (objects > 1 || !ours ||
      (objects == 1 && application != "0" && application != std::to_string(kApplicationId))) {
    message = "its table of values has another layout";
    return false;
  }
  // Only a file known to be this storage is changed, from here on.
  std::string mode;
  rc = Exec(db_, "PRAGMA journal_mode=WAL", &mode);
  if (rc == SQLITE_OK)
    // NORMAL is only power-safe with a write-ahead log; where the file system cannot host one, every
    // commit syncs instead.
    rc = Exec(db_, mode == "wal" ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL");
  if (rc != SQLITE_OK) {
    message = Failure(path_, "cannot be set up", SqliteReason(db_, path_, rc, false));
    return false;
  }

  if (objects == 0 || application == "0") {
    // A new file, or one from a build that did not mark its files yet: mark it and give it the identity
    // that a write-ahead log must show to be replayed into it, then write it all into the file itself.
    std::mt19937 random(std::random_device{}());
    identity_ = std::uniform_int_distribution<std::uint32_t>(1, INT32_MAX)(random);
    const std::string sql = std::string("BEGIN IMMEDIATE;") +
                            (objects == 0 ? std::string(kSchema) + ";" : "") +
                            "PRAGMA application_id=" + std::to_string(kApplicationId) +
                            ";PRAGMA user_version=" + std::to_string(identity_) + ";COMMIT";
    rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = Exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)");
    if (rc != SQLITE_OK) {
      if (sqlite3_get_autocommit(db_) == 0) Exec(db_, "ROLLBACK");
      message = Failure(path_, "cannot be set up", SqliteReason(db_, path_, rc, false));
      return false;
    }
  } else {
    std::string identity;
    rc = Exec(db_, "PRAGMA user_version", &identity);
    identity_ = rc == SQLITE_OK ? static_cast<std::uint32_t>(std::stoul(identity)) : 0;
  }
  // The log is checkpointed by RestartLog, never in the middle of a generation.
  if (rc == SQLITE_OK) rc = Exec(db_, "PRAGMA wal_autocheckpoint=0");
  if (rc != SQLITE_OK) {
    message = Failure(path_, "cannot be set up", SqliteReason(db_, path_, rc, false));
    return false;
  }
  for (int i = 0; i < kStatementCount; ++i) {
    rc = sqlite3_prepare_v3(db_, kStatementSql[i], -1, SQLITE_PREPARE_PERSISTENT, &statements_[i], nullptr);
    if (rc != SQLITE_OK) {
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
  const std::string sql = "PRAGMA user_version=" + std::to_string(identity_);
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
