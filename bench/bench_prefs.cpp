// Set and get throughput of the preference storage on a real database file. Every set outside a group is
// its own committed transaction, so the set figures include a write-ahead-log append per call.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStorage.hpp"

namespace {

namespace fs = std::filesystem;

// The loops pick keys with i % kKeys, so iteration 999 uses key999 and iteration 1000 is back at
// key0: from then on a set meets a key already written in that run.
constexpr int kKeys = 1000;

// A storage in a folder of its own, removed afterwards, with kKeys keys ready to use.
struct BenchStorage {
  // On failure this marks the run as skipped and leaves storage null, so a benchmark must test
  // storage before using it.
  explicit BenchStorage(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "gatehold-bench-prefs-XXXXXX").string();
    // mkdtemp replaces the XXXXXX inside the string itself, hence the mutable data(). The folder
    // is set only after it succeeds, so after a failure the destructor finds it empty and deletes
    // nothing.
    if (mkdtemp(pattern.data()) == nullptr) {
      state.SkipWithError("cannot create a temporary folder");
      return;
    }
    folder = pattern;
    engine::PreferenceStorage::OpenResult opened = engine::PreferenceStorage::Open(folder / "prefs.db");
    if (!opened.storage) {
      state.SkipWithError(opened.message.c_str());
      return;
    }
    storage = std::move(opened.storage);
    for (int i = 0; i < kKeys; ++i) keys.push_back("key" + std::to_string(i));
  }
  ~BenchStorage() {
    // The storage goes first so that its database is no longer in use when the folder is deleted.
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    storage.reset();
    std::error_code ec;
    if (!folder.empty()) fs::remove_all(folder, ec);
  }

  fs::path folder;
  std::unique_ptr<engine::PreferenceStorage> storage;
  std::vector<std::string> keys;
};

const std::string kText = "a value of thirty-two characters";

// The peer of a set: the same upsert as a prepared statement on a raw SQLite connection with the
// storage's settings (write-ahead log, synchronous=NORMAL), with no storage around it.
void BM_RawSqliteUpsert(benchmark::State& state) {
  // Only the folder and the keys are used here; the raw connection writes to its own file beside
  // the storage's.
  BenchStorage bench(state);
  if (!bench.storage) return;
  const fs::path path = bench.folder / "raw.db";
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  // The order matters: the statement can be prepared only once the table exists, and || stops at
  // the first failure.
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
      sqlite3_exec(db,
                   "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; CREATE TABLE prefs (key TEXT PRIMARY "
                   "KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID",
                   nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1,
                         &upsert, nullptr) != SQLITE_OK) {
    // The message belongs to the connection, so it is read before the close.
    state.SkipWithError(sqlite3_errmsg(db));
    sqlite3_close(db);
    return;
  }
  int i = 0;
  for (auto _ : state) {
    const std::string& key = bench.keys[static_cast<std::size_t>(i % kKeys)];
    // SQLITE_STATIC makes SQLite keep the pointer without copying, which holds because bench.keys
    // stays unchanged until after the statement is finalized.
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, 0);
    sqlite3_bind_int(upsert, 3, i);
    if (sqlite3_step(upsert) != SQLITE_DONE) {
      state.SkipWithError(sqlite3_errmsg(db));
      break;
    }
    // A stepped statement must be reset before it accepts new bindings.
    sqlite3_reset(upsert);
    ++i;
  }
  // Also reached after a failed step; sqlite3_close refuses to close while a statement is still
  // open.
  sqlite3_finalize(upsert);
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawSqliteUpsert);

void BM_PrefsSetInt(benchmark::State& state) {
  BenchStorage bench(state);
  if (!bench.storage) return;
  int i = 0;
  for (auto _ : state) {
    if (!bench.storage->SetInt(bench.keys[static_cast<std::size_t>(i % kKeys)], i)) {
      // SkipWithError does not leave the loop, so the break must.
      state.SkipWithError(bench.storage->LastError().c_str());
      break;
    }
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsSetInt);

void BM_PrefsGetInt(benchmark::State& state) {
  BenchStorage bench(state);
  if (!bench.storage) return;
  // Filled before the loop, where timing starts, so these writes stay out of the get figure.
  for (int i = 0; i < kKeys; ++i) bench.storage->SetInt(bench.keys[static_cast<std::size_t>(i)], i);
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(bench.storage->GetInt(bench.keys[static_cast<std::size_t>(i % kKeys)], -1));
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsGetInt);

void BM_PrefsSetString(benchmark::State& state) {
  BenchStorage bench(state);
  if (!bench.storage) return;
  int i = 0;
  for (auto _ : state) {
    // The text is the same every time, so iteration 1000 writes key0 with the value it already
    // holds.
    if (!bench.storage->SetString(bench.keys[static_cast<std::size_t>(i % kKeys)], kText)) {
      state.SkipWithError(bench.storage->LastError().c_str());
      break;
    }
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsSetString);

// A win's group (three sets, one commit) on a storage that holds kKeys values: the group keeps a copy
// of them to go back to, so its cost grows with the saved game.
void BM_PrefsGroupOfThree(benchmark::State& state) {
  BenchStorage bench(state);
  if (!bench.storage) return;
  for (const std::string& key : bench.keys) bench.storage->SetString(key, kText);
  int i = 0;
  for (auto _ : state) {
    engine::PreferenceStorage::Transaction group(*bench.storage);
    bench.storage->SetInt("coins", i);
    bench.storage->SetInt("mission", i);
    bench.storage->SetString("unlocked", kText);
    if (!group.Commit()) {
      state.SkipWithError(bench.storage->LastError().c_str());
      break;
    }
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsGroupOfThree);

void BM_PrefsGetString(benchmark::State& state) {
  BenchStorage bench(state);
  if (!bench.storage) return;
  for (const std::string& key : bench.keys) bench.storage->SetString(key, kText);
  int i = 0;
  for (auto _ : state) {
    // DoNotOptimize counts as a use of the result, so the compiler cannot discard the lookup.
    benchmark::DoNotOptimize(bench.storage->GetString(bench.keys[static_cast<std::size_t>(i % kKeys)], ""));
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsGetString);

}  // namespace
