#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "backends/sdl/GlRenderer.hpp"
#include "backends/sdl/SdlPlatform.hpp"
#include "backends/sdl/SdlWindow.hpp"

namespace engine {

class Engine;

/// The windowed game: an SDL window with its GL renderer, the platform and the frame loop.
///
///   SdlApp app;
///   if (!app.Open()) { /* app.Error() says why */ }
///   EngineOptions o;
///   o.platform = &app.Platform();
///   o.prefsPath = app.Platform().DataFolder() + "prefs.db";
///   o.buildList = {...};
///   Engine engine(o);
///   app.Attach(engine);
///   engine.LoadScene(0);
///   return app.Run(engine);
///
/// The frame pace follows Application::TargetFrameRate(): -1 waits for the display's refresh
/// (vsync), a positive rate turns vsync off and sleeps to it.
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

  /// Installs the renderer in `engine`'s RenderSystem (drawing with this window's context made
  /// current, so several windows can share the thread) and starts the frame clock. The engine
  /// must have been made with Platform() as its platform.
  void Attach(Engine& engine);
  /// Removes the renderer from `engine` (before either goes away in another order).
  void Detach(Engine& engine);

  /// One frame: waits for the frame cap, feeds SDL's events to the engine's input, runs
  /// engine.Tick with the real time since the last frame (which also draws), shows the frame.
  /// Returns the seconds passed to Tick.
  float RunFrame(Engine& engine);
  /// Runs frames until a quit is asked (window closed, Application::Quit); returns 0.
  int Run(Engine& engine);
  bool QuitRequested() const { return platform_.QuitRequested(); }

  /// Draws `engine`'s current state again and saves it as a PNG at `path` (call between frames,
  /// before the next RunFrame); false with a logged reason.
  bool Screenshot(Engine& engine, const std::string& path);

 private:
  void ApplyFramePace(int targetFps);

  // What the engine calls at its render step.
  struct WindowRenderer : engine::Renderer {
    explicit WindowRenderer(SdlApp& a) : app(a) {}
    void Draw(Engine& engine) override;
    SdlApp& app;
  };

  SdlPlatform platform_;
  SdlWindow window_;
  std::unique_ptr<GlRenderer> renderer_;
  WindowRenderer windowRenderer_{*this};
  std::string error_;
  std::uint64_t lastFrame_ = 0;  // SDL performance counter at the last frame's start
  int pace_ = 0;                 // the frame rate the swap interval was set for (0: not yet)
};

}  // namespace engine
