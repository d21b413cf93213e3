#pragma once
// The player's persistent key/value storage: one SQLite database file, written through on every set and
// served from memory on every read.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// A persistent map from string keys to one value each: a 32-bit int, a 32-bit float or a string.
/// Memory is the truth: every set and delete changes the value in memory at once and is then stored in
/// its own transaction (WAL journal, synchronous=NORMAL), unless a Transaction groups it with others.
/// Once a call (or the group's Commit) returns true the values survive the process being killed, and a
/// power cut may lose only the last few writes, never the file. A change the file cannot take now
/// (another process holds its lock, the disk is full) stays in memory and is kept for storing (see
/// Unsaved); every later store, by the next write or Save, writes everything kept in one transaction,
/// so the file only ever holds whole groups. All values are loaded at open and reads are answered
/// from memory; this process holds the file exclusively while open, so no copy of the game changes it
/// underneath. Reads of a key stored with another kind give the default and change nothing. Main
/// thread only; not copyable.
class PreferenceStorage {
 public:
  /// How a value is stored: as one of the three kinds, or as a row this storage cannot read (written by
  /// something else, or damaged).
  enum class Kind : int { Int = 0, Float = 1, String = 2, Unreadable = 3 };

  /// What Open hands back.
  struct OpenResult {
    /// The open storage; null when the open failed.
    std::unique_ptr<PreferenceStorage> storage;
    /// Empty when all went well. With a null storage: why the open failed, naming the path. With a
    /// storage: what was set aside and why (see ResetNotice), naming the paths, for the log.
    std::string message;
  };

  /// Opens the database at `path` (":memory:" keeps nothing on disk), creating its parent folders and
  /// the file when absent, and locks the file itself (not its name) for this process. Links among the
  /// folders above it are followed; the file and its companions must not be links. Fails (null
  /// storage, message naming the path and what happened) when the path is empty or too long, the folder
  /// or file is read-only, the disk is full, the file is a symbolic link or not a regular file, another
  /// process holds it (under any of its names), or it was saved by a newer version of the game (a
  /// higher layout version, more columns, tables or indexes: then it is left untouched). A file of the
  /// first layout is converted in place, keeping every value. A file that is not this game's storage
  /// (not a database, damaged, another table layout, a layout version no build wrote) and companion
  /// files that do not belong to it are renamed to "<path>.corrupt-<unix seconds>[-n]" (never deleted)
  /// and a fresh database or log takes their place; nothing of them is mixed into it.
  static OpenResult Open(const std::filesystem::path& path);

  /// Groups the writes made on `storage` while it lives into one unit: nothing of it is stored before its
  /// Commit, which stores it together with everything kept from before, in one transaction. A group left
  /// without Commit (its scope left early, an exception) or holding a refused write puts memory and
  /// the changes kept for storing back as they were when it began: none of it is stored, ever. Reads in
  /// the meantime see the grouped writes. A Transaction opened while another is live joins it, and only
  /// the outermost one stores; a joined one left without its Commit keeps the whole group from it.
  class Transaction {
   public:
    explicit Transaction(PreferenceStorage& storage) : storage_(storage) { storage_.BeginGroup(); }
    ~Transaction() {
      if (!ended_) storage_.EndGroup(false);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    /// Ends the group; true when the outermost group is stored now. False when it was refused (see
    /// LastError; nothing of it is kept) or when the file cannot take it now: memory keeps it and it is
    /// stored with the next store that succeeds (see Unsaved). An inner group's true only means it held
    /// no failure.
    bool Commit() {
      ended_ = true;
      return storage_.EndGroup(true);
    }

   private:
    PreferenceStorage& storage_;
    bool ended_ = false;
  };

  ~PreferenceStorage();
  PreferenceStorage(const PreferenceStorage&) = delete;
  PreferenceStorage& operator=(const PreferenceStorage&) = delete;

  /// The database file this storage writes.
  const std::filesystem::path& Path() const { return path_; }

  /// "storage was reset: <reason>" when the stored file had to be set aside at open, for a notice to
  /// the player; empty otherwise.
  const std::string& ResetNotice() const { return resetNotice_; }

  /// How long a write's store waits for another process to let go of the file's write lock; once
  /// changes are unsaved, the next writes try again without waiting, so the game stalls once at most.
  static constexpr std::chrono::milliseconds kBusyWait{2000};

  /// True when a value of any kind is stored under `key` (keys compare exactly, bytewise).
  bool HasKey(std::string_view key) const;
  /// Removes the value under `key`; true when that is stored now (inside a group: always).
  bool DeleteKey(std::string_view key);
  /// Removes every value; true when that is stored now (inside a group: always).
  bool DeleteAll();

  /// Store `value` under `key` as that kind, replacing any value of any kind; true when it is stored
  /// now (inside a group: when it is kept for the group's Commit). False when it is refused (see
  /// LastError: a key and value longer than a saved value can be; nothing changes) or when the file
  /// cannot take it now (memory holds it and keeps it for storing, see Unsaved).
  bool SetInt(std::string_view key, std::int32_t value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);

  /// The value stored under `key` as that kind, or `fallback` when absent or of another kind. A stored
  /// value that this kind cannot hold as written (an integer beyond 32 bits, a row of a damaged kind)
  /// also gives `fallback`, and the failure is logged and kept in LastError.
  std::int32_t GetInt(std::string_view key, std::int32_t fallback);
  float GetFloat(std::string_view key, float fallback);
  std::string GetString(std::string_view key, std::string_view fallback);

  /// True when the read of `kind` gives back the value under `key` as it was written: the key holds a
  /// value of that kind that the kind can hold (an int within 32 bits, a float that a 32-bit float holds
  /// exactly). False when absent. Logs nothing.
  bool Holds(std::string_view key, Kind kind) const;
  /// The value under `key` as stored, for messages: the int 5, the float 2.5, the text "yes" (cut after
  /// 64 characters), or a damaged row and what is wrong with it; empty when absent.
  std::string Describe(std::string_view key) const;

  /// The last failed call's message (naming the file and the reason); empty when none failed.
  const std::string& LastError() const { return lastError_; }

  /// Empty when every change outside an open group is stored; otherwise which changes are not stored
  /// yet and why the last try failed, naming the file, the keys and the reason.
  const std::string& Unsaved() const { return unsaved_; }
  /// Stores every change kept for storing in one transaction, waiting up to `wait` for another
  /// process's lock; true when nothing is left unsaved. Stores nothing while a group is open.
  bool Save(std::chrono::milliseconds wait = kBusyWait);

  /// Calls `committed` after every transaction that stored changes in the file (a write, a group's
  /// Commit, a Save that stored what was kept), once that store returned; a platform whose files live
  /// in memory copies them to lasting storage there. Empty: nothing is called.
  void OnCommit(std::function<void()> committed) { onCommit_ = std::move(committed); }

 private:
  // One stored row as it is in the file; a row this storage cannot read keeps why in `text`.
  struct Value {
    Kind kind = Kind::Int;
    std::int64_t integer = 0;
    double real = 0;
    std::string text;
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  using Values = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
  using Keys = std::unordered_set<std::string, KeyHash, std::equal_to<>>;
  enum Statement { kUpsert, kDelete, kDeleteAll, kStatementCount };
  // What a group restores when it ends without being kept.
  struct Group {
    Values values;
    Keys pending;
    bool pendingClear = false;
  };

  PreferenceStorage(sqlite3* db, std::filesystem::path path) : db_(db), path_(std::move(path)) {}
  const Value* Find(std::string_view key, Kind kind);
  bool Refused(std::string_view key, std::size_t valueBytes);
  bool Set(std::string_view key, Value value);
  // Stores what is kept now unless a group is open; true when nothing is left unsaved (or kept for the
  // group). A try after a failed one does not wait for another process's lock.
  bool Changed();
  int Put(const std::string& key);
  std::string PendingNames() const;
  void BeginGroup();
  bool EndGroup(bool commit);
  void Unreadable(std::string_view key, std::string_view why);

  // Refused: the file is not this storage and is set aside; StrangerLog: only its write-ahead log is not
  // its own; Newer: a newer game's file, left as it is. Every outcome but Open comes with its message.
  enum class Outcome { Open, Refused, StrangerLog, Newer, Failed };
  // Connects to the file at `path` (named `sqlitePath` for SQLite, locked through `fd`; -1 in memory).
  static Outcome Connect(const std::filesystem::path& path, const std::filesystem::path& sqlitePath, int fd,
                         std::unique_ptr<PreferenceStorage>& out, std::string& message);
  Outcome SetUp(std::int32_t application, std::int32_t version, std::string& message);
  // Steps of SetUp on a file known to be this storage; each false with `message` naming the failure.
  bool SetJournal(std::string& message);
  // Gives the file `identity`, which a write-ahead log must show to be replayed into it, and the
  // layout version in one commit (with the table, `create`), then writes it all into the file itself.
  bool Stamp(bool create, std::int32_t identity, std::string& message);
  bool PrepareStatements(std::string& message);
  bool RestartLog();
  bool Load(std::string& message);

  sqlite3* db_;
  std::filesystem::path path_;
  sqlite3_stmt* statements_[kStatementCount] = {};
  Values values_;
  // Keys whose value in memory (or absence) the file does not hold yet; with pendingClear_, the file's
  // rows are all to go first.
  Keys pending_;
  bool pendingClear_ = false;
  Group groupStart_;  // as things were when the outermost open group began
  int groupDepth_ = 0;
  bool groupFailed_ = false;  // a write was refused or a joined group left: nothing of it is kept
  std::string unsaved_;
  std::string lastError_;
  std::string resetNotice_;
  int lockFd_ = -1;
  std::int32_t identity_ = 0;
  int commitsInLog_ = 0;
  std::function<void()> onCommit_;
};

}  // namespace engine
