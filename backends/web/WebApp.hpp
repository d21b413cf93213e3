#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/gl/GlRenderer.hpp"
#include "backends/web/WebInput.hpp"
#include "backends/web/WebPlatform.hpp"

namespace engine {

class Engine;

/// The game in a browser page: a WebGL2 context on the page's canvas with the GL renderer, the
/// platform, the page's input and the browser's animation frame as the frame loop.
///
///   WebApp app;
///   if (!app.Open(assetFolders)) { /* app.Error() says why */ }
///   ... make the engine with app.Platform() ...
///   app.Attach(engine);
///   SceneManager::LoadScene(0);
///   app.Run([&] { app.RunFrame(engine); });  // never returns
class WebApp {
 public:
  WebApp() = default;
  ~WebApp() { Close(); }
  WebApp(const WebApp&) = delete;
  WebApp& operator=(const WebApp&) = delete;

  /// Makes the WebGL2 context and the renderer (fonts from `assetFolders`); false with Error()
  /// saying why (no WebGL2, missing font).
  bool Open(const std::vector<std::string>& assetFolders);
  void Close();
  const std::string& Error() const { return error_; }

  WebPlatform& Platform() { return platform_; }

  /// Installs the renderer in `engine`'s RenderSystem and starts taking the page's input.
  void Attach(Engine& engine);
  /// One frame: fits the canvas to the page, runs engine.Tick with the time since the last frame
  /// (which draws); the browser shows the frame when the callback returns.
  void RunFrame(Engine& engine);
  /// Runs `frame` at every animation frame of the page. Never returns: the page's event loop
  /// takes over, and what the caller made before stays alive.
  [[noreturn]] void Run(std::function<void()> frame);
  /// Ends Run's frames (called from within one): no frame runs after it, and the page stays.
  void Stop();

 private:
  struct PageRenderer : engine::Renderer {
    explicit PageRenderer(WebApp& a) : app(a) {}
    void Draw(const RenderFrame& frame) override;
    WebApp& app;
  };

  WebPlatform platform_;
  WebInput input_;
  std::unique_ptr<GlRenderer> renderer_;
  PageRenderer pageRenderer_{*this};
  int context_ = 0;
  std::string error_;
  double lastFrame_ = 0;  // ms, page clock
  std::function<void()> frame_;
};

}  // namespace engine
