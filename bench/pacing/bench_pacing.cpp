// Frame pacing of the real window: CPU seconds per wall second, frame rate and the spread of frame
// intervals, for one scene at one target frame rate per run (so that getrusage covers only that
// case), or a probe of whether the driver's swap waits for the display's refresh.
//
//   bench_pacing SCENE FPS SECONDS   SCENE Menu, Game (played by the autoplay bot) or Empty (no
//                                     scene: a frame costs next to nothing, so only the pacing
//                                     keeps it from spinning), FPS as
//                                     Application::SetTargetFrameRate takes it (-1: display pace)
//   bench_pacing --vsync-probe        swap interval 1 and 0: accepted? frames per second of swaps
//
// bench/cpu_pacing.sh runs the cases under Xvfb and prints one line each.
#include <SDL.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "backends/sdl/SdlApp.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/GameScenes.hpp"
#include "game/bot/AutoplayBot.hpp"
#include "game/missions/MissionsGamePlay.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// Swaps of cleared frames with the given interval: how many per second the driver lets through.
void ProbeSwap(engine::SdlWindow& window, int interval) {
  const bool accepted = window.SetSwapInterval(interval);
  const int frames = 120;
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < frames; ++i) {
    glClearColor(0, 0, static_cast<float>(i % 2), 1);
    glClear(GL_COLOR_BUFFER_BIT);
    window.Swap();
  }
  glFinish();
  std::printf("swap interval %d: %s, %.0f swaps/s\n", interval, accepted ? "accepted" : "refused",
              frames / Seconds(start, Clock::now()));
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "x11", 0);
  engine::SdlApp app;
  // The size the pacing figures were measured at, whatever the screen.
  engine::WindowOptions window;
  window.width = 1280;
  window.height = 720;
  if (!app.Open(window)) {
    std::fprintf(stderr, "bench_pacing: %s\n", app.Error().c_str());
    return 1;
  }
  if (argc == 2 && std::string(argv[1]) == "--vsync-probe") {
    SDL_DisplayMode mode{};
    SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(app.Window().Handle()), &mode);
    std::printf("display refresh: %d Hz (0: unknown)\n", mode.refresh_rate);
    for (int interval : {1, 0, 1}) ProbeSwap(app.Window(), interval);
    return 0;
  }
  if (argc != 4) {
    std::fprintf(stderr, "usage: bench_pacing SCENE FPS SECONDS | --vsync-probe\n");
    return 2;
  }
  const std::string scene = argv[1];
  const int fps = std::atoi(argv[2]);
  const double seconds = std::atof(argv[3]);

  engine::EngineOptions eo;
  eo.buildList = game::BuildList();
  eo.platform = &app.Platform();
  eo.seed = 1;
  engine::Engine engine(eo);
  app.Attach(engine);
  game::AutoplayBot bot;
  if (scene == "Game") game::MissionsGamePlay::SetCurrentMissionIndex(0);
  if (scene != "Empty") engine::SceneManager::LoadScene(scene);
  // The settings screen may apply the stored cap as the scene starts; the case's rate wins.
  auto frame = [&] {
    engine::Application::SetTargetFrameRate(fps);
    if (scene == "Game") bot.Drive(engine);
    return app.RunFrame(engine);
  };
  // Start-up (loading, the first frames' shader work, the splash) is not what is measured.
  for (const Clock::time_point warm = Clock::now(); Seconds(warm, Clock::now()) < 3;) frame();

  std::vector<double> intervals;
  const double cpu0 = CpuSeconds();
  const Clock::time_point start = Clock::now();
  Clock::time_point last = start;
  while (Seconds(start, last) < seconds) {
    frame();
    const Clock::time_point now = Clock::now();
    intervals.push_back(Seconds(last, now));
    last = now;
  }
  const double wall = Seconds(start, last), cpu = CpuSeconds() - cpu0;
  const double target = fps > 0 ? 1.0 / fps : 0;
  std::vector<double> jitter;
  for (double i : intervals) jitter.push_back(std::abs(i - target) * 1e3);
  std::printf("%-5s target %3d: %6.1f fps, cpu/wall %5.2f, interval ms median %6.2f p95 %6.2f max %6.2f",
              scene.c_str(), fps, static_cast<double>(intervals.size()) / wall, cpu / wall,
              Percentile(intervals, 0.5) * 1e3, Percentile(intervals, 0.95) * 1e3,
              Percentile(intervals, 1.0) * 1e3);
  if (fps > 0)
    std::printf(", |interval - target| ms median %.3f p95 %.3f", Percentile(jitter, 0.5),
                Percentile(jitter, 0.95));
  std::printf("\n");
  app.Detach(engine);
  return 0;
}
