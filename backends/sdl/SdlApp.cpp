#include "backends/sdl/SdlApp.hpp"

#include <SDL.h>

#include "backends/gl/GlScreenshot.hpp"
#include "backends/sdl/SdlInput.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/RenderSystem.hpp"

namespace engine {

bool SdlApp::Open(const WindowOptions& options) {
  Close();
  if (!window_.Open(options)) {
    error_ = window_.Error();
    return false;
  }
  platform_.SetWindow(window_.Handle());
  renderer_ = std::make_unique<GlRenderer>();
  std::string error;
  // An installed game carries its fonts beside the executable, after the asset folders asked for.
  std::vector<std::string> folders = options.assetFolders;
  if (const std::string base = SdlPlatform::BaseFolder(); !base.empty()) folders.push_back(base + "assets");
  if (!renderer_->Init(window_.IsGles(), folders, error)) {
    error_ = "renderer: " + error;
    Close();
    return false;
  }
  Log::Info("OpenGL " + window_.Description());
  return true;
}

void SdlApp::Close() {
  // GL objects go while their context is current.
  window_.MakeCurrent();
  renderer_.reset();
  platform_.SetWindow(nullptr);
  window_.Close();
  swapInterval_ = -1;
}

void SdlApp::WindowRenderer::Draw(const RenderFrame& frame) {
  if (!app.renderer_) return;
  app.window_.MakeCurrent();
  app.renderer_->Draw(frame);
}

void SdlApp::Attach(Engine& engine) {
  engine.System<RenderSystem>().SetRenderer(&windowRenderer_);
  pacer_.Restart();
}

void SdlApp::Detach(Engine& engine) {
  RenderSystem& rs = engine.System<RenderSystem>();
  if (rs.GetRenderer() == &windowRenderer_) rs.SetRenderer(nullptr);
}

// Vsync only for the display's pace: a cap of its own (20, 30, 40) is not a divisor of every
// refresh rate, so it is slept to with the swap free.
void SdlApp::ApplyFramePace(int fps) {
  const int interval = fps > 0 ? 0 : 1;
  if (interval == swapInterval_) return;
  swapInterval_ = interval;
  window_.MakeCurrent();
  const bool accepted = window_.SetSwapInterval(interval);
  pacer_.SetDisplay(window_.RefreshRate(), interval == 1 && accepted);
}

// A window moved to another display may meet another refresh rate and another vsync; a hidden or
// minimised window's swaps may not have waited, which says nothing of the window shown again.
void SdlApp::NoteWindowEvent(const SDL_Event& e) {
  if (e.type != SDL_WINDOWEVENT) return;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
      swapInterval_ = -1;  // set again, and judged afresh, at the next frame
      break;
    default:
      break;
  }
}

namespace {

// F11 and Alt+Enter, pressed (not repeated).
bool IsFullscreenKey(const SDL_Event& e) {
  if (e.type != SDL_KEYDOWN || e.key.repeat != 0) return false;
  const SDL_Keycode key = e.key.keysym.sym;
  return key == SDLK_F11 ||
         ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT) != 0);
}

}  // namespace

float SdlApp::RunFrame(Engine& engine) {
  const int fps = Application::TargetFrameRate();
  ApplyFramePace(fps);
  const float paced = static_cast<float>(pacer_.BeginFrame(fps));
  const float elapsed = frameTime_.value_or(paced);

  InputQueue& input = engine.System<InputState>();
  const Vec2 windowSize = window_.WindowSize(), drawable = window_.DrawableSize();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    NoteWindowEvent(e);
    // The window's own keys: the game never sees them.
    if (IsFullscreenKey(e)) {
      if (!window_.SetFullscreen(!window_.Placement().fullscreen)) Log::Warning(window_.Error());
      continue;
    }
    SdlInput::Handle(e, input, platform_, windowSize, drawable);
  }

  engine.Tick(elapsed);
  window_.MakeCurrent();
  window_.Swap();
  return elapsed;
}

int SdlApp::Run(Engine& engine) {
  while (!QuitRequested()) RunFrame(engine);
  return 0;
}

bool SdlApp::Screenshot(Engine& engine, const std::string& path) {
  if (!renderer_) {
    Log::Error("screenshot " + path + ": no window is open");
    return false;
  }
  windowRenderer_.Draw(engine.System<RenderSystem>().Fill());
  const Vec2 size = window_.DrawableSize();
  const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  std::string error;
  if (!GlScreenshot::SavePng(path, w, h, GlScreenshot::ReadPixels(w, h), error)) {
    Log::Error("screenshot " + error);
    return false;
  }
  return true;
}

}  // namespace engine
