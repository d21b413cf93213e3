// Gatehold: opens the game in a window, or runs it headless (a built-in bot may play a mission).
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "app/CommandLine.hpp"
#include "app/InputTrace.hpp"
#include "app/ScriptedClicks.hpp"
#include "app/WindowSettings.hpp"
#include "backends/headless/HeadlessRunner.hpp"
#include "backends/headless/NullPlatform.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/scene/LoadError.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/GameScenes.hpp"
#include "game/bot/AutoplayBot.hpp"
#include "game/bot/CampaignBot.hpp"
#include "game/bot/HeadlessPlay.hpp"
#if GATEHOLD_HAS_SDL
#include "backends/sdl/SdlApp.hpp"
#include "backends/sdl/SdlAudioDevice.hpp"
#include "engine/audio/AudioSystem.hpp"
#endif
#if GATEHOLD_HAS_WEB
#include "backends/web/WebApp.hpp"
#include "backends/web/WebAudioDevice.hpp"
#include "engine/audio/AudioSystem.hpp"
#endif
#if defined(__EMSCRIPTEN__) && !GATEHOLD_HAS_WEB
#include <emscripten.h>
#endif

namespace {

namespace fs = std::filesystem;

std::vector<std::string> SceneNames() {
  std::vector<std::string> names;
  names.reserve(game::BuildList().size());
  for (const engine::SceneEntry& e : game::BuildList()) names.push_back(e.name);
  return names;
}

// The folder of the running executable, ending in a separator; empty when it cannot be told.
std::string ExecutableFolder() {
#if GATEHOLD_HAS_WEB
  return "/";  // the page's file system holds the packed assets at its root
#elif GATEHOLD_HAS_SDL
  return engine::SdlPlatform::BaseFolder();
#elif defined(__EMSCRIPTEN__)
  return std::string(emscripten_run_script_string("__dirname")) + "/";  // node: the script's folder
#else
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? "" : exe.parent_path().string() + "/";
#endif
}

bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec);
}

// An installed game keeps every asset in one "assets" folder beside the executable. The build
// tree's executable reads the source assets and the generated ones in the build folder; a copy
// moved anywhere else without its assets folder finds nothing rather than someone else's data.
bool FindAssets(const app::CommandLine& o, engine::EngineOptions& eo, std::string& error) {
  const fs::path base = ExecutableFolder();
  std::vector<std::string> own;
  if (!base.empty() && fs::is_directory(base / "assets"))
    own = {(base / "assets").string()};
  else if (!base.empty() && SameFolder(base, GATEHOLD_BUILD_APP_DIR))
    own = {GATEHOLD_ASSET_DIR, GATEHOLD_GENERATED_ASSET_DIR};
  if (!o.assets.empty()) {
    if (!fs::is_directory(o.assets)) {
      error = "--assets " + o.assets + ": not a folder";
      return false;
    }
    own.insert(own.begin(), o.assets);
  }
  if (own.empty()) {
    error = "no assets folder beside the executable (" + (base / "assets").string() + "); use --assets DIR";
    return false;
  }
  eo.assetRoot = own.front();
  eo.searchFolders.assign(own.begin() + 1, own.end());
  return true;
}

// Headless runs keep their saved games in a folder of the user's own ($XDG_DATA_HOME/gatehold, or
// ~/.local/share/gatehold), never under a fixed name in a shared temporary folder where another user
// could plant a file or a link first. The folder is made private and must be a real folder of this user.
std::string HeadlessPrefs(const char* file) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  const std::string advice = "; name the saved game with --prefs PATH";
  fs::path folder;
  if (xdg != nullptr && fs::path(xdg).is_absolute())
    folder = fs::path(xdg) / "gatehold";
  else if (home != nullptr && fs::path(home).is_absolute())
    folder = fs::path(home) / ".local" / "share" / "gatehold";
  else if (home == nullptr || *home == '\0')
    throw std::runtime_error("no per-user data folder (HOME is not set)" + advice);
  else
    throw std::runtime_error("no per-user data folder: HOME ('" + std::string(home) +
                             "') is not an absolute path" + advice);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    // Name the folder that refused: the nearest one of the path that is there.
    fs::path there = folder.parent_path();
    while (there.has_relative_path() && !fs::exists(there)) there = there.parent_path();
    const bool denied = ec == std::errc::permission_denied || ec == std::errc::read_only_file_system;
    throw std::runtime_error("the data folder '" + folder.string() + "' cannot be made: " +
                             (denied ? "'" + there.string() + "' is not writable" : ec.message()) + advice);
  }
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
    throw std::runtime_error("the data folder '" + folder.string() + "' is not a folder of this user" +
                             advice);
  chmod(folder.c_str(), S_IRWXU);
  if (access(folder.c_str(), W_OK | X_OK) != 0)
    throw std::runtime_error("the data folder '" + folder.string() + "' is not writable" + advice);
  return (folder / file).string();
}

std::string StartScene(const app::CommandLine& o) {
  if (!o.scene.empty()) return o.scene;
  return o.autoplay ? "Game" : game::BuildList().front().name;
}

// `status`, or 1 when a click asked for at launch never happened (its object never showed, or
// something stayed over it), saying which.
int CheckClicks(const app::ScriptedClicks& clicks, int status) {
  const std::vector<std::string> pending = clicks.Pending();
  if (pending.empty()) return status;
  std::fprintf(stderr, "gatehold: --click %s: never clicked (no such object shown with nothing over it)\n",
               pending.front().c_str());
  return 1;
}

// `status`, or 4 when progress the run made is still not stored after a last try (another process
// held the file too long, the disk is full), saying which changes and why.
int CheckSaved(engine::PreferenceStorage& storage, int status) {
  if (storage.Save()) return status;
  std::fprintf(stderr, "gatehold: progress is not saved: %s\n", storage.Unsaved().c_str());
  return 4;
}

// Headless: with the bot, plays the stored current mission and prints one line (outcome, kills,
// time, reward, seed); without it, runs the start scene with no input and says where it stopped.
int RunHeadless(const app::CommandLine& o, engine::EngineOptions eo) {
  engine::NullPlatform platform;
  eo.platform = &platform;
  const auto save = engine::OpenPrefs(o.prefs.empty() ? HeadlessPrefs("autoplay.db") : o.prefs);
  eo.prefs = save.get();
  engine::Engine engine(eo);
  engine::HeadlessRunner runner(engine);
  app::ScriptedClicks clicks(o.clicks);
  engine::SceneManager::LoadScene(StartScene(o));
  const std::int64_t maxFrames = o.frames > 0 ? o.frames : static_cast<std::int64_t>(o.maxSeconds) * 60;
  const game::HeadlessRun run = game::PlayHeadless(engine, o.autoplay, maxFrames, [&] {
    clicks.Drive(engine);
    runner.Step();
  });
  std::printf("%s seed=%u\n", run.Line().c_str(), eo.seed);
  return CheckSaved(*save, CheckClicks(clicks, run.autoplay && !run.decided ? 2 : 0));
}

#if GATEHOLD_HAS_SDL || GATEHOLD_HAS_WEB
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
#endif

// Plays the campaign from the stored state to the end, shopping between missions; one line per attempt.
int RunCampaign(const app::CommandLine& o, engine::EngineOptions eo) {
  engine::NullPlatform platform;
  eo.platform = &platform;
  const auto save = engine::OpenPrefs(o.prefs.empty() ? HeadlessPrefs("campaign.db") : o.prefs);
  eo.prefs = save.get();
  engine::Engine engine(eo);
  engine::Log::SetEcho(false);
  engine::HeadlessRunner runner(engine);
  game::CampaignBot bot(engine, [&] { runner.Step(); });
  bot.maxSecondsPerAttempt = static_cast<float>(o.maxSeconds);
  const bool won = bot.Run([](const game::CampaignAttempt& a) { std::printf("%s\n", a.Line().c_str()); });
  // Only a campaign whose progress is all stored is won.
  const int status = CheckSaved(*save, won ? 0 : 3);
  const char* outcome = status == 0 ? "Campaign won" : status == 3 ? "Campaign lost" : "Campaign not saved";
  std::printf("%s seed=%u\n", outcome, eo.seed);
  return status;
}

#if GATEHOLD_HAS_SDL
// How the window opens: where the player left it, unless this launch asks for a size or fullscreen;
// its text is drawn with the fonts of the game's asset folders.
engine::WindowOptions WindowFor(const app::CommandLine& o, const engine::EngineOptions& eo) {
  engine::WindowOptions w;
  w.assetFolders = {eo.assetRoot};
  w.assetFolders.insert(w.assetFolders.end(), eo.searchFolders.begin(), eo.searchFolders.end());
  if (const std::optional<engine::WindowPlacement> stored = app::WindowSettings::Load()) {
    w.remembered = stored->rect;
    w.fullscreen = stored->fullscreen;
  }
  if (o.windowWidth > 0) {
    w.width = o.windowWidth;
    w.height = o.windowHeight;
    w.fullscreen = false;
  }
  w.fullscreen = w.fullscreen || o.fullscreen;
  return w;
}
#endif

#if GATEHOLD_HAS_SDL
// Keeps the window's placement as the player moves, resizes or switches it, so a crash or a kill
// loses none of it; `saved` is what was stored last.
void KeepPlacement(engine::SdlApp& app, std::optional<engine::WindowPlacement>& saved) {
  const engine::WindowPlacement now = app.Window().Placement();
  if (saved == now) return;
  app::WindowSettings::Save(now);
  saved = now;
}

// Runs one frame and adds its time to `elapsed`. False when the first scene cannot be loaded: the
// reason is then on screen. Bad data in a game already running ends it as headless does.
bool RunFrame(engine::SdlApp& app, engine::Engine& engine, double& elapsed) {
  try {
    elapsed += app.RunFrame(engine);
    return true;
  } catch (const engine::LoadError& e) {
    if (engine.ActiveScene().BuildIndex() >= 0) throw;
    std::fprintf(stderr, "gatehold: bad game data: %s\n", e.what());
    ShowStartFailure(engine, e.what());
    return false;
  }
}

// Plays in the open window until the player closes it or the run has lasted what was asked
// (then with the screenshot taken); the exit status.
int PlayWindow(engine::SdlApp& app, engine::Engine& engine, const app::CommandLine& o) {
  game::AutoplayBot bot;
  app::ScriptedClicks clicks(o.clicks);
  double elapsed = 0;
  std::int64_t frames = 0;
  bool failed = false;
  std::optional<engine::WindowPlacement> saved;
  while (!app.QuitRequested()) {
    if (o.autoplay && !failed) bot.Drive(engine);
    if (!failed) clicks.Drive(engine);
    failed = !RunFrame(app, engine, elapsed) || failed;
    KeepPlacement(app, saved);
    ++frames;
    const bool done = (o.frames > 0 && frames >= o.frames) || (o.seconds && elapsed >= *o.seconds);
    if (!done) continue;
    const bool shot = o.screenshot.empty() || app.Screenshot(engine, o.screenshot);
    app.Detach(engine);
    return CheckClicks(clicks, shot && !failed ? 0 : 1);
  }
  app.Detach(engine);
  return CheckClicks(clicks, failed ? 1 : 0);
}
#endif

#if GATEHOLD_HAS_WEB
// The browser page: the game runs at the page's animation frames until the page goes; this call
// hands the page's event loop the frames and never comes back.
int RunInPage(const app::CommandLine& o, engine::EngineOptions eo) {
  engine::WebApp app;
  eo.platform = &app.Platform();
  engine::WebAudioDevice audio;  // outlives the engine, which stops its voices first
  const auto save = engine::OpenPrefs(o.prefs.empty() ? app.Platform().DataFolder() + "prefs.db" : o.prefs);
  // The page's files live in its memory: every store the game makes goes on to the browser's storage
  // as it lands, and so does what opening made or set aside.
  save->OnCommit(engine::WebPlatform::StoreSaves);
  engine::WebPlatform::StoreSaves();
  eo.prefs = save.get();
  engine::Engine engine(eo);
  std::vector<std::string> folders = {eo.assetRoot};
  folders.insert(folders.end(), eo.searchFolders.begin(), eo.searchFolders.end());
  if (!app.Open(folders)) {
    std::fprintf(stderr, "gatehold: %s\n", app.Error().c_str());
    return 1;
  }
  if (audio.IsOpen()) engine.System<engine::AudioSystem>().SetDevice(&audio);
  app.Attach(engine);
  std::printf("seed=%u\n", eo.seed);
  engine::SceneManager::LoadScene(StartScene(o));
  bool failed = false;
  app.Run([&] {
    // A page cannot close itself: Quit stores what is left, stops the frames and says the game is
    // closed, with a way to start it again.
    if (app.Platform().QuitRequested()) {
      if (!save->Save())
        std::fprintf(stderr, "gatehold: progress is not saved: %s\n", save->Unsaved().c_str());
      app.Stop();
      engine::WebPlatform::ShowClosed();
      return;
    }
    if (failed) return;
    try {
      app.RunFrame(engine);
    } catch (const engine::LoadError& e) {
      if (engine.ActiveScene().BuildIndex() >= 0) throw;
      std::fprintf(stderr, "gatehold: bad game data: %s\n", e.what());
      ShowStartFailure(engine, e.what());
      failed = true;
    }
  });
}
#endif

int RunWindowed(const app::CommandLine& o, engine::EngineOptions eo) {
#if GATEHOLD_HAS_WEB
  return RunInPage(o, std::move(eo));
#elif GATEHOLD_HAS_SDL
  // The saved game says where the window opens, so the engine and its storage come first.
  engine::SdlApp app;
  eo.platform = &app.Platform();
  engine::SdlAudioDevice audio;  // outlives the engine, which stops its voices first
  const auto save = engine::OpenPrefs(o.prefs.empty() ? app.Platform().DataFolder() + "prefs.db" : o.prefs);
  eo.prefs = save.get();
  engine::Engine engine(eo);
  if (!app.Open(WindowFor(o, eo))) {
    std::fprintf(stderr, "gatehold: %s\n", app.Error().c_str());
    return 1;
  }
  if (audio.IsOpen()) engine.System<engine::AudioSystem>().SetDevice(&audio);
  app.Attach(engine);
  if (o.frameTime) app.SetFrameTime(static_cast<float>(*o.frameTime));
  app::InputTrace::InstallIfRequested(engine);
  std::printf("seed=%u\n", eo.seed);
  std::fflush(stdout);
  engine::SceneManager::LoadScene(StartScene(o));
  return PlayWindow(app, engine, o);
#else
  (void)o;
  (void)eo;
  std::fprintf(stderr, "gatehold: built without a window backend; use --headless\n");
  return 1;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  // Scripts and tests read the outcome lines as they come: a run that is killed keeps every line
  // it printed.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  app::CommandLine o;
  std::string error;
  if (!app::Parse(std::vector<std::string>(argv + 1, argv + argc), SceneNames(), o, error)) {
    std::fprintf(stderr, "gatehold: %s\n%s", error.c_str(), app::Usage());
    return 2;
  }
  if (o.help) {
    std::fputs(app::Usage(), stdout);
    return 0;
  }
  engine::EngineOptions eo;
  eo.buildList = game::BuildList();
  eo.seed = o.seed ? *o.seed : engine::Random::EntropySeed();
  if (!FindAssets(o, eo, error)) {
    std::fprintf(stderr, "gatehold: %s\n", error.c_str());
    return 1;
  }
  try {
    if (o.campaign) return RunCampaign(o, eo);
    return o.headless ? RunHeadless(o, eo) : RunWindowed(o, eo);
  } catch (const engine::LoadError& e) {
    std::fprintf(stderr, "gatehold: bad game data: %s\n", e.what());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gatehold: %s\n", e.what());
  }
  return 1;
}
