// Set and get throughput of the preference storage on a real database file. Every set is its own
// committed transaction, so the set figures include a write-ahead-log append per call.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStorage.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 1000;

// A storage in a folder of its own, removed afterwards, with kKeys keys ready to use.
struct BenchStorage {
  explicit BenchStorage(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "gatehold-bench-prefs-XXXXXX").string();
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
    storage.reset();
    std::error_code ec;
    if (!folder.empty()) fs::remove_all(folder, ec);
  }

  fs::path folder;
  std::unique_ptr<engine::PreferenceStorage> storage;
  std::vector<std::string> keys;
};

const std::string kText = "a value of thirty-two characters";

void BM_PrefsSetInt(benchmark::State& state) {
  BenchStorage bench(state);
  if (!bench.storage) return;
  int i = 0;
  for (auto _ : state) {
    if (!bench.storage->SetInt(bench.keys[static_cast<std::size_t>(i % kKeys)], i)) {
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
    if (!bench.storage->SetString(bench.keys[static_cast<std::size_t>(i % kKeys)], kText)) {
      state.SkipWithError(bench.storage->LastError().c_str());
      break;
    }
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsSetString);

void BM_PrefsGetString(benchmark::State& state) {
  BenchStorage bench(state);
  if (!bench.storage) return;
  for (const std::string& key : bench.keys) bench.storage->SetString(key, kText);
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(bench.storage->GetString(bench.keys[static_cast<std::size_t>(i % kKeys)], ""));
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsGetString);

}  // namespace
