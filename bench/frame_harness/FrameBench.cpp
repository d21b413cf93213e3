// The window benchmark behind bench/frame. Without arguments it runs each measurement in a fresh
// child process of itself (so peak memory and cold start are per run) and prints the table:
//
//   --enemies N   the gameplay scene with N enemies of the mission's real prefabs held on the lane:
//                 draw calls and frame times (simulation, draw incl. glFinish, swap); with a
//                 PNG path after N, a screenshot of the last frame
//   --cpu menu|mission  CPU seconds per wall second with the game's own frame loop and pacing
//   --cold        starts the way the game does and stops at the first drawn menu frame
//   --quality L   (before --enemies) draws at quality level L instead of the stored one
//
// The children need a display (run under xvfb-run; bench/frame does that).
#include <SDL.h>
#include <epoxy/gl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "backends/sdl/SdlApp.hpp"
#include "backends/sdl/SdlAudioDevice.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/scene/Prefab.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/GameScenes.hpp"
#include "game/battle/EnemyController.hpp"
#include "game/battle/PlayerController.hpp"
#include "game/bot/AutoplayBot.hpp"
#include "game/missions/MissionsGamePlay.hpp"

namespace {

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

// The game's window and engine, opened the way app/main.cpp opens them.
struct Game {
  engine::SdlApp app;
  std::unique_ptr<engine::SdlAudioDevice> audio;
  std::unique_ptr<engine::PreferenceStorage> save;
  std::unique_ptr<engine::Engine> engine;

  bool Open(const std::function<void(const char*)>& step = [](const char*) {}) {
    if (!app.Open()) {
      std::fprintf(stderr, "frame bench: %s\n", app.Error().c_str());
      return false;
    }
    step("window, GL context and renderer");
    engine::EngineOptions eo;
    eo.platform = &app.Platform();
    eo.buildList = game::BuildList();
    audio = std::make_unique<engine::SdlAudioDevice>();
    step("audio device");
    save = engine::OpenPrefs(std::filesystem::temp_directory_path() /
                             ("gatehold-bench-" + std::to_string(getpid()) + ".db"));
    eo.prefs = save.get();
    engine = std::make_unique<engine::Engine>(eo);
    step("engine");
    if (audio->IsOpen()) engine->System<engine::AudioSystem>().SetDevice(audio.get());
    app.Attach(*engine);
    return true;
  }
  ~Game() {
    if (engine) {
      app.Detach(*engine);
      engine.reset();
      const std::filesystem::path prefs = save->Path();
      save.reset();
      std::filesystem::remove(prefs);
    }
  }
};

// Times the renderer inside the engine's render step; glFinish makes the time include the
// rasterising the software driver would otherwise do inside the swap.
struct TimedRenderer : engine::Renderer {
  explicit TimedRenderer(engine::SdlApp& a) : app(a) {}
  void Draw(const engine::RenderFrame& frame) override {
    const double t0 = Now();
    app.Window().MakeCurrent();
    app.Renderer()->Draw(frame);
    glFinish();
    seconds = Now() - t0;
  }
  engine::SdlApp& app;
  double seconds = 0;
};

// Replaces the mission's own spawning with `count` enemies standing still in rows on the lane,
// between the spawn points and a few metres in front of the character.
bool PlaceEnemies(engine::Engine& e, int count) {
  for (int i = 0; i < 600; ++i) {
    game::MissionsGamePlay* run = game::MissionsGamePlay::INSTENCE.Get();
    if (run && run->CurrentMission && !run->SpawnPoints.empty()) break;
    e.Tick(1.0f / 60);
  }
  game::MissionsGamePlay* run = game::MissionsGamePlay::INSTENCE.Get();
  game::PlayerController* player = engine::FindObjectOfType<game::PlayerController>();
  if (!run || !run->CurrentMission || run->SpawnPoints.empty() || !player) {
    std::fprintf(stderr, "frame bench: the gameplay scene did not set a mission up\n");
    return false;
  }
  run->StopAllRoutines();
  run->DeleteAllSpawnedEnemies();
  const auto& kinds = run->CurrentMission->EnemiesPrefabs;
  float xMin = 1e9f, xMax = -1e9f, zFar = -1e9f;
  for (const auto& p : run->SpawnPoints)
    if (engine::Transform* t = p.Get()) {
      xMin = std::min(xMin, t->Position().x);
      xMax = std::max(xMax, t->Position().x);
      zFar = std::max(zFar, t->Position().z);
    }
  if (xMax - xMin < 4) {  // one point, or points one behind another: spread over the lane
    const float mid = (xMin + xMax) / 2;
    xMin = mid - 5;
    xMax = mid + 5;
  }
  const float zNear = player->GetTransform().Position().z + 8;
  const int columns = std::max(1, static_cast<int>((xMax - xMin) / 0.7f) + 1);
  const int rows = (count + columns - 1) / columns;
  const engine::Transform& facing = *run->SpawnPoints.front().Get();
  for (int i = 0; i < count; ++i) {
    const auto& kind = kinds[static_cast<size_t>(i) % kinds.size()];
    const int row = i / columns, column = i % columns;
    const float x = columns == 1 ? xMin : xMin + (xMax - xMin) * static_cast<float>(column) / (columns - 1);
    const float z = rows == 1 ? zFar : zFar - (zFar - zNear) * static_cast<float>(row) / (rows - 1);
    engine::GameObject& o = engine::Instantiate(*kind, {x, 0, z}, facing.Rotation());
    if (auto* enemy = o.GetComponent<game::EnemyController>()) enemy->Speed = 0;
    run->SpawnedEnemies.emplace_back(o);
  }
  return true;
}

int RunEnemies(int count, const char* screenshot, int quality) {
  Game g;
  if (!g.Open()) return 1;
  g.app.Window().SetSwapInterval(0);
  engine::SceneManager::LoadScene("Game");
  if (quality >= 0) engine::Application::SetQualityLevel(quality);
  if (!PlaceEnemies(*g.engine, count)) return 1;
  TimedRenderer timed(g.app);
  g.engine->System<engine::RenderSystem>().SetRenderer(&timed);
  std::vector<double> frame, sim, draw, swap;
  int drawCalls = 0;
  const double start = Now();
  for (int i = 0;; ++i) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
    }
    const double t0 = Now();
    g.engine->Tick(1.0f / 60);
    const double t1 = Now();
    g.app.Window().Swap();
    const double t2 = Now();
    if (i < 20) continue;  // caches, first uploads, label layout
    frame.push_back(t2 - t0);
    draw.push_back(timed.seconds);
    sim.push_back(t1 - t0 - timed.seconds);
    swap.push_back(t2 - t1);
    drawCalls = g.app.Renderer()->LastDrawCalls();
    // A screenshot comes after a fixed number of frames, so that runs can be compared pixel by pixel.
    if (screenshot ? frame.size() >= 120 : frame.size() >= 300 || (frame.size() >= 30 && Now() - start > 10))
      break;
  }
  g.engine->System<engine::RenderSystem>().SetRenderer(nullptr);
  if (screenshot && !g.app.Screenshot(*g.engine, screenshot)) return 1;
  std::printf("%d %.3f %.3f %.3f %.3f %.3f\n", drawCalls, Quantile(frame, 0.5) * 1e3,
              Quantile(frame, 0.95) * 1e3, Quantile(sim, 0.5) * 1e3, Quantile(draw, 0.5) * 1e3,
              Quantile(swap, 0.5) * 1e3);
  return 0;
}

int RunCpu(bool mission) {
  Game g;
  if (!g.Open()) return 1;
  engine::SceneManager::LoadScene(mission ? 1 : 0);
  game::AutoplayBot bot;
  const auto runFor = [&](double seconds) {
    const double end = Now() + seconds;
    while (Now() < end && !g.app.QuitRequested()) {
      if (mission) bot.Drive(*g.engine);
      g.app.RunFrame(*g.engine);
    }
  };
  runFor(1);
  const double cpu0 = CpuSeconds(), wall0 = Now();
  runFor(5);
  std::printf("%.3f\n", (CpuSeconds() - cpu0) / (Now() - wall0));
  return 0;
}

// With GATEHOLD_COLD_STEPS set, the seconds since main of each step go to stderr.
int RunCold() {
  const bool steps = std::getenv("GATEHOLD_COLD_STEPS") != nullptr;
  const double start = Now();
  const auto step = [&](const char* what) {
    if (steps) std::fprintf(stderr, "%7.3f s  %s\n", Now() - start, what);
  };
  Game g;
  if (!g.Open(step)) return 1;
  // Splits the first frame into the scene switch and the draw.
  struct StepRenderer : engine::Renderer {
    StepRenderer(engine::SdlApp& a, decltype(step)& s) : app(a), note(s) {}
    void Draw(const engine::RenderFrame& frame) override {
      note("menu scene built (first tick before its draw)");
      app.Renderer()->Draw(frame);
      glFinish();
      note("first draw finished");
    }
    engine::SdlApp& app;
    decltype(step)& note;
  } stepRenderer(g.app, step);
  if (steps) g.engine->System<engine::RenderSystem>().SetRenderer(&stepRenderer);
  engine::SceneManager::LoadScene(0);
  g.app.RunFrame(*g.engine);  // switches to the menu and draws it, as the game's first frame does
  glFinish();
  step("first menu frame drawn");
  std::printf("%lld\n", static_cast<long long>(Now() * 1e9));
  std::fflush(stdout);
  return 0;
}

// Runs `args` as a child and returns its first output line; `peakKb` gets its peak resident size.
std::string Child(const std::vector<std::string>& args, long* peakKb = nullptr, double* startedAt = nullptr) {
  int out[2];
  if (pipe(out) != 0) return {};
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  if (startedAt) *startedAt = Now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (peakKb) *peakKb = usage.ru_maxrss;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "frame bench: %s failed\n", args[1].c_str());
    return {};
  }
  return text.substr(0, text.find('\n'));
}

double ColdSeconds(const std::vector<std::string>& args) {
  std::vector<double> runs;
  for (int i = 0; i < 5; ++i) {
    double started = 0;
    const std::string line = Child(args, nullptr, &started);
    if (!line.empty()) runs.push_back(std::atof(line.c_str()) * 1e-9 - started);
  }
  return Quantile(runs, 0.5);
}

int RunAll() {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string minimal = (std::filesystem::path(self).parent_path() / "gatehold_minimal_gl").string();
  std::printf(
      "| enemies | draw calls | frame median ms | frame p95 ms | simulation ms | draw ms | swap ms | peak MB "
      "|\n");
  std::printf("| ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: |\n");
  // Three rounds of 20, 200, 2000, each count keeping its round with the lowest median: the
  // machine's other load then weighs on every count alike.
  struct Row {
    int calls = 0;
    double median = 1e9, p95 = 0, sim = 0, draw = 0, swap = 0;
    long peakKb = 0;
  };
  const int counts[] = {20, 200, 2000};
  Row rows[3];
  for (int round = 0; round < 3; ++round)
    for (int i = 0; i < 3; ++i) {
      Row r;
      const std::string line = Child({self, "--enemies", std::to_string(counts[i])}, &r.peakKb);
      if (std::sscanf(line.c_str(), "%d %lf %lf %lf %lf %lf", &r.calls, &r.median, &r.p95, &r.sim, &r.draw,
                      &r.swap) != 6)
        return 1;
      rows[i].peakKb = std::max(rows[i].peakKb, r.peakKb);
      if (r.median < rows[i].median)
        rows[i] = {r.calls, r.median, r.p95, r.sim, r.draw, r.swap, rows[i].peakKb};
    }
  for (int i = 0; i < 3; ++i) {
    const Row& r = rows[i];
    std::printf("| %d | %d (%.2fx) | %.1f (%.2fx) | %.1f | %.2f | %.1f | %.1f | %.0f |\n", counts[i], r.calls,
                static_cast<double>(r.calls) / rows[0].calls, r.median, r.median / rows[0].median, r.p95,
                r.sim, r.draw, r.swap, static_cast<double>(r.peakKb) / 1024);
  }
  std::printf("\n| figure | value |\n| --- | --- |\n");
  for (const char* where : {"menu", "mission"}) {
    long peak = 0;
    const std::string line = Child({self, "--cpu", where}, &peak);
    std::printf("| CPU seconds per wall second, %s | %s (peak %.0f MB) |\n", where, line.c_str(),
                static_cast<double>(peak) / 1024);
  }
  const double game = ColdSeconds({self, "--cold"}), peer = ColdSeconds({minimal, "4"});
  std::printf(
      "| cold start to the first menu frame (median of 5) | %.3f s vs %.3f s minimal SDL2 + GL 3.3, 4x MSAA: "
      "%.2fx |\n",
      game, peer, peer > 0 ? game / peer : 0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "x11", 0);
  int quality = -1;
  if (argc > 2 && std::string(argv[1]) == "--quality") {
    quality = std::atoi(argv[2]);
    argc -= 2;
    argv += 2;
  }
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "--enemies" && argc > 2)
    return RunEnemies(std::atoi(argv[2]), argc > 3 ? argv[3] : nullptr, quality);
  if (mode == "--cpu" && argc > 2) return RunCpu(std::string(argv[2]) == "mission");
  if (mode == "--cold") return RunCold();
  if (mode.empty()) return RunAll();
  std::fprintf(
      stderr,
      "usage: gatehold_frame_bench [[--quality L] --enemies N [PNG] | --cpu menu|mission | --cold]\n");
  return 2;
}
