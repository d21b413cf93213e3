// Gatehold: opens the game in a window, or plays a mission headless with the built-in bot.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "backends/headless/HeadlessRunner.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/NullPlatform.hpp"
#include "engine/scene/LoadError.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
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
  int maxSeconds = 900;    // game time a headless run may take before it gives up
  std::string screenshot;  // windowed: save the screen here once `seconds` have passed, then quit
  float seconds = 0;
};

void Usage() {
  std::puts(
      "usage: gatehold [--headless --autoplay] [--prefs PATH] [--max-seconds N]\n"
      "  (no options)        open the game in a window\n"
      "  --headless          run without a window (needs --autoplay)\n"
      "  --autoplay          a built-in bot plays the stored current mission and the outcome is printed\n"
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

// The first scene could not be loaded: say why on screen, where a player looks, until the
// window is closed, instead of running an empty world.
void ShowStartFailure(engine::Engine& engine, const std::string& what) {
  engine::GameObject& screen = engine.CreateObject("StartFailure");
  screen.AddComponent<engine::Canvas>();
  engine::GameObject& label = engine.CreateObject("Message", &screen.GetTransform());
  auto& rect = label.AddComponent<engine::RectTransform>();
  rect.anchorMin = {0.05f, 0.05f};
  rect.anchorMax = {0.95f, 0.95f};
  rect.sizeDelta = {0, 0};
  auto& text = label.AddComponent<engine::Text>();
  text.text = "Gatehold cannot start: its game data is damaged.\n\n" + what;
  text.fontSize = 36;
  text.alignment = engine::TextAlignment::MiddleCenter;
  text.color = {1, 1, 1, 1};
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
  engine.LoadScene(o.autoplay ? 1 : 0);
  game::AutoplayBot bot;
  double elapsed = 0;
  bool failed = false;
  while (!app.QuitRequested()) {
    if (o.autoplay && !failed) bot.Drive(engine);
    try {
      elapsed += app.RunFrame(engine);
    } catch (const engine::LoadError& e) {
      if (engine.ActiveScene().BuildIndex() >= 0) throw;  // a game already running ends as headless does
      std::fprintf(stderr, "gatehold: bad game data: %s\n", e.what());
      ShowStartFailure(engine, e.what());
      failed = true;
    }
    if (!o.screenshot.empty() && elapsed >= o.seconds) {
      const bool saved = app.Screenshot(engine, o.screenshot);
      app.Detach(engine);
      return saved && !failed ? 0 : 1;
    }
  }
  app.Detach(engine);
  return failed ? 1 : 0;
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
