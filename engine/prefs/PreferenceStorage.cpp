#include "engine/prefs/PreferenceStorage.hpp"

#include <sqlite3.h>

#include <cassert>
#include <climits>
#include <ctime>
#include <limits>
#include <system_error>

namespace engine {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
    "WITHOUT ROWID";

// Indexed by PreferenceStorage::Statement.
constexpr const char* kStatementSql[] = {
    "SELECT kind, value FROM prefs WHERE key = ?1",
    "SELECT 1 FROM prefs WHERE key = ?1",
    "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
};

// Files SQLite keeps beside the database; they belong to it and move with it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

std::string Failure(const std::filesystem::path& path, std::string_view what, std::string_view why) {
  std::string text = "preference database " + Quoted(path) + ": ";
  text += what;
  if (!why.empty()) {
    text += ": ";
    text += why;
  }
  return text;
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

bool IsDamage(int rc) { return (rc & 0xff) == SQLITE_CORRUPT; }

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
  std::filesystem::path result = path;
  result += std::string(suffix);
  return result;
}

bool AnyFileExists(const std::filesystem::path& base) {
  std::error_code ec;
  if (std::filesystem::exists(base, ec)) return true;
  for (const char* suffix : kCompanionSuffixes)
    if (std::filesystem::exists(WithSuffix(base, suffix), ec)) return true;
  return false;
}

// Renames the database and its companion files to "<path>.corrupt-<unix seconds>[-n]"; an earlier
// copy moved aside in the same second is never overwritten.
bool MoveAside(const std::filesystem::path& path, std::filesystem::path& aside, std::string& message) {
  const std::string stem = path.string() + ".corrupt-" + std::to_string(std::time(nullptr));
  aside = stem;
  for (int n = 1; AnyFileExists(aside); ++n) aside = stem + "-" + std::to_string(n);
  std::error_code ec;
  std::filesystem::rename(path, aside, ec);
  if (ec) {
    message = Failure(path, "damaged, and it cannot be moved aside to " + Quoted(aside), ec.message());
    return false;
  }
  // A stale write-ahead log left at the old name would be replayed into the fresh database.
  for (const char* suffix : kCompanionSuffixes) {
    const std::filesystem::path companion = WithSuffix(path, suffix);
    if (!std::filesystem::exists(companion, ec)) continue;
    std::filesystem::rename(companion, WithSuffix(aside, suffix), ec);
    if (ec) {
      message =
          Failure(companion, "cannot be moved aside to " + Quoted(WithSuffix(aside, suffix)), ec.message());
      return false;
    }
  }
  return true;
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

PreferenceStorage::OpenResult PreferenceStorage::Open(const std::filesystem::path& path) {
  OpenResult result;
  if (path.empty()) {
    result.message = "preference database: the path is empty";
    return result;
  }
  std::error_code ec;
  if (path.has_parent_path()) {
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
      result.message = Failure(path, "cannot create its folder " + Quoted(path.parent_path()), ec.message());
      return result;
    }
  }

  Outcome outcome = Connect(path, result.storage, result.message);
  if (outcome == Outcome::Damaged) {
    result.storage.reset();  // the file must be closed before it can be moved
    const std::string detail = result.message;
    std::filesystem::path aside;
    if (!MoveAside(path, aside, result.message)) return result;
    outcome = Connect(path, result.storage, result.message);
    if (outcome == Outcome::Open) {
      result.message = Failure(path,
                               "failed its integrity check (" + detail + "); moved it to " + Quoted(aside) +
                                   " and started a fresh database",
                               "");
    } else if (outcome == Outcome::Damaged) {
      result.message = Failure(path, "a fresh database reports damage", result.message);
    }
  }
  if (outcome != Outcome::Open) result.storage.reset();
  return result;
}

PreferenceStorage::Outcome PreferenceStorage::Connect(const std::filesystem::path& path,
                                                      std::unique_ptr<PreferenceStorage>& out,
                                                      std::string& message) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // SQLite hands back a connection to close even when the open fails.
  out.reset(new PreferenceStorage(db, path));
  if (rc != SQLITE_OK) {
    message = Failure(path, "cannot open", db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    return Outcome::Failed;
  }
  sqlite3_busy_timeout(db, 2000);

  std::string check;
  rc = Exec(db, "PRAGMA quick_check", &check);
  if (IsDamage(rc) || (rc == SQLITE_OK && check != "ok")) {
    message = rc == SQLITE_OK ? check : sqlite3_errmsg(db);
    return Outcome::Damaged;
  }
  if ((rc & 0xff) == SQLITE_NOTADB) {
    message = Failure(path, "is not a database file", "");
    return Outcome::Failed;
  }
  if (rc != SQLITE_OK) {
    message = Failure(path, "cannot be read", sqlite3_errmsg(db));
    return Outcome::Failed;
  }

  std::string mode;
  rc = Exec(db, "PRAGMA journal_mode=WAL", &mode);
  if (rc != SQLITE_OK) {
    message = Failure(path, "cannot set the journal mode", sqlite3_errmsg(db));
    return Outcome::Failed;
  }
  // NORMAL is only power-safe with a write-ahead log; where the file system cannot host one, every
  // commit syncs instead.
  rc = Exec(db, mode == "wal" ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL");
  if (rc == SQLITE_OK) rc = Exec(db, kSchema);
  if (IsDamage(rc)) {
    message = sqlite3_errmsg(db);
    return Outcome::Damaged;
  }
  if (rc != SQLITE_OK) {
    message = Failure(path, "cannot be set up", sqlite3_errmsg(db));
    return Outcome::Failed;
  }
  return out->PrepareStatements(message) ? Outcome::Open : Outcome::Failed;
}

bool PreferenceStorage::PrepareStatements(std::string& message) {
  for (int i = 0; i < kStatementCount; ++i) {
    const int rc =
        sqlite3_prepare_v3(db_, kStatementSql[i], -1, SQLITE_PREPARE_PERSISTENT, &statements_[i], nullptr);
    if (rc != SQLITE_OK) {
      message = Failure(path_, "its table of values is not usable", sqlite3_errmsg(db_));
      return false;
    }
  }
  return true;
}

PreferenceStorage::~PreferenceStorage() {
  for (sqlite3_stmt* stmt : statements_) sqlite3_finalize(stmt);
  sqlite3_close_v2(db_);
}

sqlite3_stmt* PreferenceStorage::Bind(Statement which, std::string_view key) {
  sqlite3_stmt* stmt = statements_[which];
  if (which != kDeleteAll) {
    const int rc = BindText(stmt, 1, key);
    if (rc != SQLITE_OK) {
      lastError_ =
          Failure(path_, "cannot use the key \"" + std::string(key.substr(0, 64)) + "\"", sqlite3_errstr(rc));
      sqlite3_clear_bindings(stmt);
      return nullptr;
    }
  }
  return stmt;
}

bool PreferenceStorage::Run(sqlite3_stmt* stmt, std::string_view what, std::string_view key) {
  ResetOnExit reset{stmt};
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_DONE) return true;
  lastError_ =
      Failure(path_, std::string(what) + " \"" + std::string(key) + "\" failed", sqlite3_errmsg(db_));
  return false;
}

sqlite3_stmt* PreferenceStorage::Find(std::string_view key, Kind kind) {
  sqlite3_stmt* stmt = Bind(kSelect, key);
  if (stmt == nullptr) return nullptr;
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW && sqlite3_column_int(stmt, 0) == static_cast<int>(kind)) return stmt;
  if (rc != SQLITE_ROW && rc != SQLITE_DONE)
    lastError_ = Failure(path_, "reading \"" + std::string(key) + "\" failed", sqlite3_errmsg(db_));
  ResetOnExit reset{stmt};
  return nullptr;
}

bool PreferenceStorage::Store(std::string_view key, Kind kind, sqlite3_stmt* upsert) {
  sqlite3_bind_int(upsert, 2, static_cast<int>(kind));
  return Wrote(Run(upsert, "setting", key));
}

bool PreferenceStorage::HasKey(std::string_view key) {
  sqlite3_stmt* stmt = Bind(kHas, key);
  if (stmt == nullptr) return false;
  ResetOnExit reset{stmt};
  const int rc = sqlite3_step(stmt);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE)
    lastError_ = Failure(path_, "testing \"" + std::string(key) + "\" failed", sqlite3_errmsg(db_));
  return rc == SQLITE_ROW;
}

bool PreferenceStorage::Wrote(bool ok) {
  if (!ok && groupDepth_ > 0) groupFailed_ = true;
  return ok;
}

void PreferenceStorage::BeginGroup() {
  if (groupDepth_++ > 0) return;
  groupFailed_ = false;
  // IMMEDIATE takes the write lock now, so the commit cannot fail for a writer that came in between.
  if (Exec(db_, "BEGIN IMMEDIATE") != SQLITE_OK) {
    lastError_ = Failure(path_, "starting a group of writes failed", sqlite3_errmsg(db_));
    groupFailed_ = true;
  }
}

bool PreferenceStorage::EndGroup(bool commit) {
  assert(groupDepth_ > 0 && "a group of writes ended twice");
  if (!commit) {
    groupFailed_ = true;
    if (groupDepth_ > 1)
      lastError_ = Failure(path_, "a group of writes joined to another was left before its commit", "");
  }
  if (--groupDepth_ > 0) return !groupFailed_;
  bool stored = false;
  if (!groupFailed_) {
    stored = Exec(db_, "COMMIT") == SQLITE_OK;
    if (!stored) lastError_ = Failure(path_, "storing a group of writes failed", sqlite3_errmsg(db_));
  }
  // After a failed COMMIT SQLite may already have rolled back; then this one has nothing to undo.
  if (!stored && sqlite3_get_autocommit(db_) == 0) Exec(db_, "ROLLBACK");
  groupFailed_ = false;
  return stored;
}

bool PreferenceStorage::DeleteKey(std::string_view key) {
  sqlite3_stmt* stmt = Bind(kDelete, key);
  return Wrote(stmt != nullptr && Run(stmt, "deleting", key));
}

bool PreferenceStorage::DeleteAll() { return Wrote(Run(Bind(kDeleteAll, {}), "deleting", "every key")); }

bool PreferenceStorage::SetInt(std::string_view key, std::int32_t value) {
  sqlite3_stmt* stmt = Bind(kUpsert, key);
  if (stmt == nullptr) return Wrote(false);
  sqlite3_bind_int(stmt, 3, value);
  return Store(key, Kind::Int, stmt);
}

bool PreferenceStorage::SetFloat(std::string_view key, float value) {
  sqlite3_stmt* stmt = Bind(kUpsert, key);
  if (stmt == nullptr) return Wrote(false);
  // SQLite stores NaN as NULL; GetFloat turns a NULL float back into NaN.
  sqlite3_bind_double(stmt, 3, static_cast<double>(value));
  return Store(key, Kind::Float, stmt);
}

bool PreferenceStorage::SetString(std::string_view key, std::string_view value) {
  sqlite3_stmt* stmt = Bind(kUpsert, key);
  if (stmt == nullptr) return Wrote(false);
  const int rc = BindText(stmt, 3, value);
  if (rc != SQLITE_OK) {
    sqlite3_clear_bindings(stmt);
    lastError_ = Failure(path_, "setting \"" + std::string(key) + "\" failed", sqlite3_errstr(rc));
    return Wrote(false);
  }
  return Store(key, Kind::String, stmt);
}

std::int32_t PreferenceStorage::GetInt(std::string_view key, std::int32_t fallback) {
  sqlite3_stmt* stmt = Find(key, Kind::Int);
  if (stmt == nullptr) return fallback;
  ResetOnExit reset{stmt};
  return sqlite3_column_int(stmt, 1);
}

float PreferenceStorage::GetFloat(std::string_view key, float fallback) {
  sqlite3_stmt* stmt = Find(key, Kind::Float);
  if (stmt == nullptr) return fallback;
  ResetOnExit reset{stmt};
  if (sqlite3_column_type(stmt, 1) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
  return static_cast<float>(sqlite3_column_double(stmt, 1));
}

std::string PreferenceStorage::GetString(std::string_view key, std::string_view fallback) {
  sqlite3_stmt* stmt = Find(key, Kind::String);
  if (stmt == nullptr) return std::string(fallback);
  ResetOnExit reset{stmt};
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
  return text != nullptr ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1))) : "";
}

}  // namespace engine
