/*
 * Runs the engine inside a browser page. Open makes the context and renderer, Attach connects them
 * and the page's input to an engine, and RunFrame ticks that engine with the measured time. The
 * engine holds pageRenderer_ rather than the renderer itself, so a Draw after Close does nothing.
 */
#include "backends/web/WebApp.hpp"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/RenderSystem.hpp"

namespace engine {

bool WebApp::Open(const std::vector<std::string>& assetFolders) {
  Close();
  WebPlatform::FitCanvas();
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  // The scene is multisampled offscreen at the quality level's setting; the page needs none.
  attributes.antialias = EM_FALSE;
  context_ = emscripten_webgl_create_context(WebPlatform::kCanvas, &attributes);
  if (context_ <= 0) {
    error_ = "this browser has no WebGL2";
    // Failed handles may be negative, while Close takes anything but 0 for a live context.
    context_ = 0;
    return false;
  }
  emscripten_webgl_make_context_current(context_);
  renderer_ = std::make_unique<GlRenderer>();
  std::string error;
  if (!renderer_->Init(true, assetFolders, error)) {
    error_ = "renderer: " + error;
    Close();
    return false;
  }
  Log::Info("WebGL2 context on " + std::string(WebPlatform::kCanvas));
  return true;
}

// The context is made current before the renderer goes, so that its GL objects are deleted in the
// context that owns them. A second call only stops the input.
void WebApp::Close() {
  input_.Stop();
  if (context_ == 0) return;
  emscripten_webgl_make_context_current(context_);
  renderer_.reset();
  emscripten_webgl_destroy_context(context_);
  context_ = 0;
}

void WebApp::PageRenderer::Draw(const RenderFrame& frame) {
  if (app.renderer_) app.renderer_->Draw(frame);
}

void WebApp::Attach(Engine& engine) {
  engine.System<RenderSystem>().SetRenderer(&pageRenderer_);
  input_.Start(engine.System<InputState>(), platform_);
  // Counting starts here; otherwise the first frame's elapsed time would include the loading
  // before it.
  lastFrame_ = emscripten_get_now();
}

void WebApp::RunFrame(Engine& engine) {
  const double now = emscripten_get_now();
  // Milliseconds to seconds: 1000 then 1016 gives 0.016. A clock that steps back gives 0.
  const float elapsed = static_cast<float>(std::max(0.0, now - lastFrame_) / 1000.0);
  lastFrame_ = now;
  WebPlatform::FitCanvas();
  engine.Tick(elapsed);
}

void WebApp::Run(std::function<void()> frame) {
  frame_ = std::move(frame);
  // Rate 0: the browser's animation frame paces the loop; nothing here waits.
  emscripten_set_main_loop_arg([](void* self) { static_cast<WebApp*>(self)->frame_(); }, this, 0, EM_TRUE);
  __builtin_unreachable();
}

void WebApp::Stop() {
  input_.Stop();
  emscripten_cancel_main_loop();
}

}  // namespace engine
