#pragma once
#include <optional>
#include <string>
#include <vector>

#include "backends/sdl/WindowPlacement.hpp"
#include "engine/core/Math.hpp"

struct SDL_Window;

namespace engine {

/// How the game's window opens.
struct WindowOptions {
  std::string title = "Gatehold";
  /// Size in window points (pixels on screens without scaling), kept as asked; 0 x 0: the window
  /// opens where `remembered` says or, failing that, at the largest 16:9 size that fits the main
  /// display's usable area, centred (see ChooseWindow).
  int width = 0;
  int height = 0;
  /// Where the player left the window last time (client area); ignored when it no longer fits a display.
  std::optional<ScreenRect> remembered;
  /// Opens covering the display (desktop fullscreen); leaving it gives the windowed placement above.
  bool fullscreen = false;
  bool resizable = true;
  /// Not shown on screen (windowed tests); drawing and reading pixels still work.
  bool hidden = false;
  /// Multisample anti-aliasing samples of the window itself; 0 turns it off. Dropped when the
  /// driver refuses it. Off for the game: GlRenderer multisamples its own scene target as the
  /// quality level says and copies it over the window, which a multisampled window cannot take.
  int samples = 0;
  /// Only OpenGL ES 3.0 (what phones offer), without trying desktop core first.
  bool gles = false;
  /// The game's asset folders, first first: the text's fonts are read from the first whose
  /// fonts/ holds them, else from the installed game's or the build's own (see GlText).
  std::vector<std::string> assetFolders;
};

/// An SDL window with an OpenGL context current on the calling thread: 3.3 core, or OpenGL ES
/// 3.0 where core fails. High-DPI aware: the drawable may be larger than the window.
class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow() { Close(); }
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  /// Starts SDL video and opens the window and context; false with Error() saying why. Where no
  /// display answers and SDL would fall back to drawing off screen (unless SDL_VIDEODRIVER asks for
  /// that), false with "no display at :N" (the display named by DISPLAY or WAYLAND_DISPLAY).
  bool Open(const WindowOptions& options);
  /// Destroys context and window and stops SDL video; safe to call twice.
  void Close();
  bool IsOpen() const { return window_ != nullptr; }
  const std::string& Error() const { return error_; }

  SDL_Window* Handle() const { return window_; }
  /// True when the context is OpenGL ES rather than desktop core.
  bool IsGles() const { return gles_; }
  /// The context's version and renderer, e.g. "3.3 (Core Profile) Mesa 22.3.6 / llvmpipe".
  const std::string& Description() const { return description_; }
  /// Size in pixels of what GL draws into.
  Vec2 DrawableSize() const;
  /// Size in window points, the unit of mouse events.
  Vec2 WindowSize() const;
  /// Makes this window's context the calling thread's current one (cheap when it already is).
  void MakeCurrent();
  /// 1 waits for the display's refresh, 0 does not; false when the driver refuses (as Mesa's
  /// software GL under Xvfb does).
  bool SetSwapInterval(int interval);
  /// Refresh rate in Hz of the display the window is on; 0 when the system does not say.
  int RefreshRate() const;
  void Swap();

  /// Where the window is now: its client area in windowed mode (while fullscreen, the one it will
  /// return to) and whether it is fullscreen.
  WindowPlacement Placement() const;
  /// Switches between desktop fullscreen and the windowed placement; false (Error() says why) when
  /// the system refuses.
  bool SetFullscreen(bool fullscreen);

 private:
  // Tries core 3.3 then ES 3.0, each with the asked multisampling and then without; the error names
  // every failed try.
  bool CreateWithContext(const WindowOptions& options, const ScreenRect& place);
  bool TryCreate(const WindowOptions& options, const ScreenRect& place, bool gles, int samples);
  // Moves the window, now that its frame is known, to where the frame fits the display too.
  void FitFrame(const WindowOptions& options, const std::vector<ScreenRect>& usable);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  ScreenRect windowed_;  // the client area to come back to while fullscreen
  bool gles_ = false;
  bool videoStarted_ = false;
  std::string error_, description_;
};

}  // namespace engine
