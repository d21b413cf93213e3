// The whole game, headless: a gameplay frame with N enemies on the lane, the switch from the menu
// to the gameplay scene, and, as separate processes, the cold start and the peak memory of a
// campaign beside a minimal C++ program that starts and exits.
//
// Gameplay frame: the real gameplay scene at the first mission, plus N enemies of the mission's own
// prefabs spread over its spawn points and up to 40 m behind them. They walk, animate and carry
// their trigger colliders as in play; every second of game time (outside the timed frames) each is
// put back where it started, so that none reaches the gate and the count holds. The mission's own
// spawner keeps running. Counters: ms/frame (median of the frames), goal_ms, x_20 (this count's
// median over the 20-enemy one).
// Process rows spawn the executable and wait for it: wall time, and peak resident memory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "backends/headless/HeadlessRunner.hpp"
#include "backends/headless/NullPlatform.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/AssetDatabase.hpp"
#include "engine/scene/Prefab.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/GameScenes.hpp"
#include "game/battle/EnemyController.hpp"
#include "game/missions/MissionsGamePlay.hpp"
#include "game/missions/MissionsList.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The game as the executable builds it: the menu and the gameplay scene, storage in memory.
struct Game {
  Game() : engine(Options(platform)), runner(engine) { engine::Log::SetEcho(false); }
  static engine::EngineOptions Options(engine::NullPlatform& platform) {
    engine::EngineOptions o;
    o.buildList = game::BuildList();
    o.platform = &platform;
    o.seed = 1;
    return o;
  }
  engine::NullPlatform platform;
  engine::Engine engine;
  engine::HeadlessRunner runner;
};

std::map<int, double>& FrameMs() {
  static std::map<int, double> ms;
  return ms;
}

void BM_GameplayFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Game g;
  game::MissionsGamePlay::SetCurrentMissionIndex(0);
  engine::SceneManager::LoadScene("Game");
  g.runner.Step();
  game::MissionsGamePlay* run = game::MissionsGamePlay::INSTENCE.Get();
  if (!run || !run->CurrentMission || run->SpawnPoints.empty() ||
      run->CurrentMission->EnemiesPrefabs.empty()) {
    state.SkipWithError("the gameplay scene has no mission, spawn points or enemy prefabs");
    return;
  }
  const auto& kinds = run->CurrentMission->EnemiesPrefabs;
  struct Held {
    engine::Ref<engine::GameObject> enemy;
    engine::Vec3 start;
  };
  std::vector<Held> held;
  for (int i = 0; i < count; ++i) {
    const engine::Transform& point = *run->SpawnPoints[static_cast<size_t>(i) % run->SpawnPoints.size()];
    const float back = static_cast<float>((i / static_cast<int>(run->SpawnPoints.size())) % 40);
    const engine::Vec3 at = point.Position() - point.Forward() * back;
    engine::GameObject& o =
        engine::Instantiate(*kinds[static_cast<size_t>(i) % kinds.size()], at, point.Rotation());
    held.push_back({o, at});
  }
  auto holdOnTheLane = [&] {
    for (Held& h : held)
      if (engine::GameObject* o = h.enemy.Get()) o->GetTransform().SetPosition(h.start);
  };
  g.runner.Step(10);  // Start and the first animation frames
  std::vector<double> frames;
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 60 == 0) holdOnTheLane();
    const auto start = Clock::now();
    g.runner.Step();
    const double ms = Ms(Clock::now() - start);
    frames.push_back(ms);
    state.SetIterationTime(ms / 1000);
  }
  int alive = 0;
  for (const Held& h : held) alive += h.enemy.Get() != nullptr;
  const double median = Median(frames);
  FrameMs()[count] = median;
  state.counters["ms/frame"] = median;
  state.counters["enemies_alive"] = alive;
  if (count == 2000) state.counters["goal_ms"] = 1;
  if (FrameMs().count(20) && count != 20) state.counters["x_20"] = median / FrameMs()[20];
}
BENCHMARK(BM_GameplayFrame)
    ->Arg(20)
    ->Arg(200)
    ->Arg(2000)
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Menu to gameplay: from asking for the scene to the end of the gameplay scene's first frame (the
// switch happens at the frame's start). The way back to the menu is not timed.
void BM_SceneSwitch(benchmark::State& state) {
  Game g;
  engine::SceneManager::LoadScene("Menu");
  g.runner.Step(2);
  std::vector<double> switches;
  for (auto _ : state) {
    const auto start = Clock::now();
    engine::SceneManager::LoadScene("Game");
    g.runner.Step();
    const double ms = Ms(Clock::now() - start);
    switches.push_back(ms);
    state.SetIterationTime(ms / 1000);
    if (g.engine.ActiveScene().Name() != "Game") {
      state.SkipWithError("the gameplay scene did not load");
      return;
    }
    engine::SceneManager::LoadScene("Menu");
    g.runner.Step(2);
  }
  state.counters["ms"] = Median(switches);
  state.counters["goal_ms"] = 50;
}
BENCHMARK(BM_SceneSwitch)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

// Runs the program to its end; its wall time in ms, or a negative time when it could not start or
// did not exit with 0.
double Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  const auto start = Clock::now();
  pid_t pid = 0;
  double ms = -1;
  if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0)
      ms = Ms(Clock::now() - start);
  }
  posix_spawn_file_actions_destroy(&quiet);
  return ms;
}

// A storage file of its own for each launch, removed with its folder afterwards.
struct TempFolder {
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "gatehold-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
  fs::path path;
};

// The program's peak resident memory in MB, 0 when it failed. A process keeps the high-water mark
// of the one it was started from (the kernel carries it over exec), so this benchmark's own memory
// would be counted; GNU time, a small process, starts the program and reads its peak instead.
double PeakMb(std::vector<std::string> args) {
  TempFolder folder;
  const std::string out = (folder.path / "peak.txt").string();
  args.insert(args.begin(), {"/usr/bin/time", "-f", "%M", "-o", out});
  if (Spawn(args) < 0) return 0;
  std::ifstream file(out);
  double kb = 0;
  file >> kb;
  return kb / 1024;
}

std::map<std::string, double>& StartMs() {
  static std::map<std::string, double> ms;
  return ms;
}

void ColdStart(benchmark::State& state, const std::string& name, const std::vector<std::string>& args) {
  std::vector<double> runs;
  TempFolder folder;
  std::vector<std::string> withPrefs = args;
  if (name == "game") withPrefs.insert(withPrefs.end(), {"--prefs", (folder.path / "prefs.db").string()});
  for (auto _ : state) {
    std::filesystem::remove(folder.path / "prefs.db");  // a first launch every time
    const double ms = Spawn(withPrefs);
    if (ms < 0) {
      state.SkipWithError(("cannot run " + args.front()).c_str());
      return;
    }
    runs.push_back(ms);
    state.SetIterationTime(ms / 1000);
  }
  const double median = Median(runs);
  StartMs()[name] = median;
  state.counters["ms"] = median;
  state.counters["peak_MB"] = PeakMb(withPrefs);
  if (name == "game") {
    state.counters["goal_ms"] = 100;
    if (StartMs().count("minimal")) state.counters["x_minimal"] = median / StartMs()["minimal"];
  }
}

void BM_ColdStartMinimal(benchmark::State& state) { ColdStart(state, "minimal", {GATEHOLD_MINIMAL_EXE}); }
BENCHMARK(BM_ColdStartMinimal)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ColdStartGame(benchmark::State& state) {
  ColdStart(state, "game", {GATEHOLD_EXE, "--headless", "--frames", "1", "--seed", "1"});
}
BENCHMARK(BM_ColdStartGame)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole campaign on fresh storage, as `gatehold --headless --campaign` plays it.
void BM_CampaignPeakMemory(benchmark::State& state) {
  for (auto _ : state) {
    TempFolder folder;
    const auto start = Clock::now();
    const double peak = PeakMb({GATEHOLD_EXE, "--headless", "--campaign", "--seed", "1", "--prefs",
                                (folder.path / "prefs.db").string()});
    if (peak <= 0) {
      state.SkipWithError("the campaign run failed (or /usr/bin/time is missing)");
      return;
    }
    state.SetIterationTime(Ms(Clock::now() - start) / 1000);
    state.counters["peak_MB"] = peak;
    state.counters["goal_MB"] = 64;
  }
}
BENCHMARK(BM_CampaignPeakMemory)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
