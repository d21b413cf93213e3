#include "backends/sdl/SdlApp.hpp"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "backends/sdl/GlScreenshot.hpp"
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
  if (!renderer_->Init(window_.IsGles(), error)) {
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
  pace_ = 0;
}

void SdlApp::WindowRenderer::Draw(Engine& engine) {
  if (!app.renderer_) return;
  app.window_.MakeCurrent();
  app.renderer_->Draw(engine);
}

void SdlApp::Attach(Engine& engine) {
  engine.System<RenderSystem>().SetRenderer(&windowRenderer_);
  lastFrame_ = SDL_GetPerformanceCounter();
}

void SdlApp::Detach(Engine& engine) {
  RenderSystem& rs = engine.System<RenderSystem>();
  if (rs.GetRenderer() == &windowRenderer_) rs.SetRenderer(nullptr);
}

void SdlApp::ApplyFramePace(int fps) {
  if (fps == pace_) return;
  pace_ = fps;
  window_.MakeCurrent();
  window_.SetSwapInterval(fps > 0 ? 0 : 1);
}

float SdlApp::RunFrame(Engine& engine) {
  const int fps = Application::TargetFrameRate();
  ApplyFramePace(fps);
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  if (fps > 0 && lastFrame_) {
    const double due = static_cast<double>(lastFrame_) / frequency + 1.0 / fps;
    const double wait = due - static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  }
  const std::uint64_t now = SDL_GetPerformanceCounter();
  const float elapsed =
      lastFrame_ ? static_cast<float>(static_cast<double>(now - lastFrame_) / frequency) : 0.0f;
  lastFrame_ = now;

  InputQueue& input = engine.System<InputState>();
  const Vec2 windowSize = window_.WindowSize(), drawable = window_.DrawableSize();
  SDL_Event e;
  while (SDL_PollEvent(&e)) SdlInput::Handle(e, input, platform_, windowSize, drawable);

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
  windowRenderer_.Draw(engine);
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
