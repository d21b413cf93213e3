#pragma once
#include <memory>
#include <optional>
#include <string>

#include "backends/gl/GlRenderer.hpp"
#include "backends/sdl/SdlPlatform.hpp"
#include "backends/sdl/SdlWindow.hpp"
#include "backends/sdl/SystemClock.hpp"
#include "engine/core/FramePacer.hpp"

union SDL_Event;

namespace engine {

class Engine;

/// The windowed game: an SDL window with its GL renderer, the platform and the frame loop.
///
///   SdlApp app;
///   if (!app.Open()) { /* app.Error() says why */ }
///   auto save = OpenPrefs(app.Platform().DataFolder() + "prefs.db");
///   EngineOptions o;
///   o.platform = &app.Platform();
///   o.prefs = save.get();
///   o.buildList = {...};
///   Engine engine(o);
///   app.Attach(engine);
///   SceneManager::LoadScene(0);
///   return app.Run(engine);
///
/// The frame pace follows Application::TargetFrameRate() through a FramePacer: -1 waits for the
/// display's refresh with vsync, or sleeps to the refresh rate where the swap does not wait; a
/// positive rate turns vsync off and sleeps to it.
class SdlApp {
 public:
  SdlApp() = default;
  ~SdlApp() { Close(); }
  SdlApp(const SdlApp&) = delete;
  SdlApp& operator=(const SdlApp&) = delete;

  /// Opens the window and GL context and builds the renderer; false with Error() saying why
  /// (no display, no usable GL, missing font).
  bool Open(const WindowOptions& options = {});
  /// Destroys the renderer, the context and the window; safe to call twice.
  void Close();
  const std::string& Error() const { return error_; }

  SdlPlatform& Platform() { return platform_; }
  SdlWindow& Window() { return window_; }
  /// Null before Open.
  GlRenderer* Renderer() { return renderer_.get(); }
  /// What holds the frames to their pace (read by tests and benchmarks).
  const FramePacer& Pacer() const { return pacer_; }

  /// Installs the renderer in `engine`'s RenderSystem (drawing with this window's context made
  /// current, so several windows can share the thread) and starts the frame clock. The engine
  /// must have been made with Platform() as its platform.
  void Attach(Engine& engine);
  /// Removes the renderer from `engine` (before either goes away in another order).
  void Detach(Engine& engine);

  /// One frame: waits until the frame is due, feeds SDL's events to the engine's input (F11 and
  /// Alt+Enter switch the window between desktop fullscreen and windowed instead), runs
  /// engine.Tick with the real time since the last frame or the set frame time (which also draws), shows the
  /// frame. Returns the seconds passed to Tick.
  float RunFrame(Engine& engine);
  /// Every later frame ticks the engine by `seconds` of game time whatever the clock says, so a
  /// seeded run repeats exactly (frames are still paced); empty: the real time since the last frame.
  void SetFrameTime(std::optional<float> seconds) { frameTime_ = seconds; }
  /// Runs frames until a quit is asked (window closed, Application::Quit); returns 0.
  int Run(Engine& engine);
  bool QuitRequested() const { return platform_.QuitRequested(); }

  /// Draws `engine`'s current state again and saves it as a PNG at `path` (call between frames,
  /// before the next RunFrame); false with a logged reason.
  bool Screenshot(Engine& engine, const std::string& path);

 private:
  void ApplyFramePace(int targetFps);
  void NoteWindowEvent(const SDL_Event& e);

  // What the engine calls at its render step.
  struct WindowRenderer : engine::Renderer {
    explicit WindowRenderer(SdlApp& a) : app(a) {}
    void Draw(const RenderFrame& frame) override;
    SdlApp& app;
  };

  SdlPlatform platform_;
  SdlWindow window_;
  std::unique_ptr<GlRenderer> renderer_;
  WindowRenderer windowRenderer_{*this};
  std::string error_;
  SystemClock clock_;
  FramePacer pacer_{clock_};
  std::optional<float> frameTime_;
  int swapInterval_ = -1;  // what the swap interval was last set to (-1: not yet on this display)
};

}  // namespace engine
