// Gatehold: opens the game in a window, or plays a mission headless with the built-in bot.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "app/InputTrace.hpp"
#include "backends/headless/HeadlessRunner.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/NullPlatform.hpp"
#include "engine/scene/LoadError.hpp"
#include "game/bot/AutoplayBot.hpp"
#include "game/missions/MissionsGamePlay.hpp"
#if GATEHOLD_HAS_SDL
#include "backends/sdl/SdlApp.hpp"
#include "backends/sdl/SdlAudioDevice.hpp"
#include "engine/audio/AudioSystem.hpp"
#endif

namespace {

const std::vector<engine::SceneEntry> kBuildList = {{"Menu", "scenes/menu.json"},
                                                    {"Game", "scenes/game.json"}};

struct Options {
  bool headless = false;
  bool autoplay = false;
  std::string prefs;
  std::string scene;       // windowed: the scene to start in; default the menu, or Game with --autoplay
  int maxSeconds = 900;    // game time a headless run may take before it gives up
  std::string screenshot;  // windowed: save the screen here once `seconds` have passed, then quit
  float seconds = 0;
};

void Usage() {
  std::puts(
      "usage: gatehold [--headless --autoplay] [--scene NAME] [--prefs PATH] [--max-seconds N]\n"
      "  (no options)        open the game in a window\n"
      "  --headless          run without a window (needs --autoplay)\n"
      "  --autoplay          a built-in bot plays the stored current mission and the outcome is printed\n"
      "  --scene NAME        in a window: start in that scene (Menu, Game) instead of the menu\n"
      "  --prefs PATH        the saved-game database (created when absent)\n"
      "  --max-seconds N     give up a headless run after N seconds of game time (default 900)\n"
      "  --screenshot PATH S in a window: save a PNG of the screen after S seconds, then quit\n"
      "                      (with --autoplay the bot plays the stored mission meanwhile)");
}

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--scene" && i + 1 < argc) {
      o.scene = argv[++i];
    } else if (a == "--prefs" && i + 1 < argc) {
      o.prefs = argv[++i];
    } else if (a == "--max-seconds" && i + 1 < argc) {
      o.maxSeconds = std::atoi(argv[++i]);
    } else if (a == "--screenshot" && i + 2 < argc) {
      o.screenshot = argv[++i];
      o.seconds = static_cast<float>(std::atof(argv[++i]));
    } else if (a == "--help" || a == "-h") {
      Usage();
      std::exit(0);
    } else {
      std::fprintf(stderr, "gatehold: unknown option %s\n", a.c_str());
      Usage();
      return false;
    }
  }
  if (o.headless && !o.autoplay) {
    std::fprintf(stderr, "gatehold: --headless needs --autoplay\n");
    return false;
  }
  return true;
}

// Plays the stored current mission with the bot; prints one line: outcome, kills, time, reward.
int RunAutoplay(const Options& o) {
  engine::NullPlatform platform;
  engine::EngineOptions eo;
  eo.platform = &platform;
  eo.buildList = kBuildList;
  eo.prefsPath =
      o.prefs.empty() ? (std::filesystem::temp_directory_path() / "gatehold-autoplay.db").string() : o.prefs;
  engine::Engine engine(eo);
  engine::HeadlessRunner runner(engine);
  game::AutoplayBot bot;
  engine.LoadScene("Game");
  const int maxFrames = o.maxSeconds * 60;
  for (int frame = 0; frame < maxFrames; ++frame) {
    bot.Drive(engine);
    runner.Step();
    game::MissionsGamePlay* run = game::MissionsGamePlay::INSTENCE.Get();
    if (!run) continue;
    const bool won = run->completionStatus == game::MissionsCompletionStatus::Won && run->PassUI &&
                     run->PassUI->ActiveSelf();
    const bool lost = run->completionStatus == game::MissionsCompletionStatus::Lost && run->FailedUI &&
                      run->FailedUI->ActiveSelf();
    if (won || lost) {
      std::printf("%s mission=%d kills=%d time=%s reward=%d\n", won ? "Won" : "Lost",
                  run->CurrentMission ? run->CurrentMission->index : -1, run->KillsCount,
                  game::MissionsGamePlay::Formatedtime(run->playTime).c_str(), won ? run->Reward : 0);
      return 0;
    }
  }
  std::printf("Undecided after %d seconds\n", o.maxSeconds);
  return 2;
}

int RunWindowed(const Options& o) {
#if GATEHOLD_HAS_SDL
  engine::SdlApp app;
  if (!app.Open()) {
    std::fprintf(stderr, "gatehold: %s\n", app.Error().c_str());
    return 1;
  }
  engine::EngineOptions eo;
  eo.platform = &app.Platform();
  eo.buildList = kBuildList;
  eo.prefsPath = o.prefs.empty() ? app.Platform().DataFolder() + "prefs.db" : o.prefs;
  engine::SdlAudioDevice audio;  // outlives the engine, which stops its voices first
  engine::Engine engine(eo);
  if (audio.IsOpen()) engine.System<engine::AudioSystem>().SetDevice(&audio);
  app.Attach(engine);
  app::InputTrace::InstallIfRequested(engine);
  // An unknown scene name is logged by the engine.
  if (!(o.scene.empty() ? engine.LoadScene(o.autoplay ? 1 : 0) : engine.LoadScene(o.scene))) {
    app.Detach(engine);
    return 2;
  }
  game::AutoplayBot bot;
  double elapsed = 0;
  while (!app.QuitRequested()) {
    if (o.autoplay) bot.Drive(engine);
    elapsed += app.RunFrame(engine);
    if (!o.screenshot.empty() && elapsed >= o.seconds) {
      const bool saved = app.Screenshot(engine, o.screenshot);
      app.Detach(engine);
      return saved ? 0 : 1;
    }
  }
  app.Detach(engine);
  return 0;
#else
  (void)o;
  std::fprintf(stderr, "gatehold: built without a window backend; use --headless --autoplay\n");
  return 1;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) return 2;
  try {
    return o.headless ? RunAutoplay(o) : RunWindowed(o);
  } catch (const engine::LoadError& e) {
    std::fprintf(stderr, "gatehold: bad game data: %s\n", e.what());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gatehold: %s\n", e.what());
  }
  return 1;
}
