#include "backends/sdl/SdlWindow.hpp"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "backends/sdl/LibraryAllocationScope.hpp"

namespace engine {
namespace {

// The part of each display a window may use (without task bars and docks), the main display first.
std::vector<ScreenRect> UsableAreas() {
  std::vector<ScreenRect> areas;
  const int displays = SDL_GetNumVideoDisplays();
  // A display that fails the query or reports no area is left out, so the list can be shorter than
  // the display count. An error gives a negative count, which skips the loop and leaves the list
  // empty.
  for (int i = 0; i < displays; ++i) {
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) areas.push_back({r.x, r.y, r.w, r.h});
  }
  return areas;
}

// SDL falls back to a driver that shows nothing when no display answers; the game would then run
// where no one can see it.
bool ShowsNothing(const char* driver) {
  return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// Whether SDL_VIDEODRIVER (or its hint) names `driver`: a developer's own choice stands.
bool AskedFor(const char* driver) {
  const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return hint != nullptr && std::strstr(hint, driver) != nullptr;
}

// The display the system named and SDL could not reach.
std::string NoDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* at = std::getenv(name); at != nullptr && *at != '\0')
      return std::string("no display at ") + at;
  return "no display: DISPLAY is not set";
}

}  // namespace

bool SdlWindow::Open(const WindowOptions& options) {
  Close();
  error_.clear();
  LibraryAllocationScope libraryState;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error_ = std::string("SDL video could not start: ") + SDL_GetError();
    return false;
  }
  videoStarted_ = true;
  if (const char* driver = SDL_GetCurrentVideoDriver(); ShowsNothing(driver) && !AskedFor(driver)) {
    error_ = NoDisplay();
    Close();
    return false;
  }
  const std::vector<ScreenRect> usable = UsableAreas();
  // The frame the window manager adds is known only once a window is shown; FitFrame allows for it.
  if (!CreateWithContext(options,
                         ChooseWindow(usable, {}, options.remembered, options.width, options.height))) {
    Close();
    return false;
  }
  FitFrame(options, usable);
  if (options.fullscreen) SetFullscreen(true);
  return true;
}

bool SdlWindow::CreateWithContext(const WindowOptions& options, const ScreenRect& place) {
  std::string failures;
  const int tries = options.samples > 0 ? 2 : 1;
  for (bool gles : {false, true}) {
    if (options.gles && !gles) continue;
    for (int t = 0; t < tries; ++t) {
      const int samples = t == 0 ? std::max(options.samples, 0) : 0;
      if (TryCreate(options, place, gles, samples)) return true;
      failures += std::string(failures.empty() ? "" : "; ") + (gles ? "ES 3.0" : "core 3.3") +
                  (samples ? " with " + std::to_string(samples) + "x MSAA" : "") + ": " + error_;
    }
  }
  error_ = "no OpenGL context (" + failures + ")";
  return false;
}

bool SdlWindow::TryCreate(const WindowOptions& options, const ScreenRect& place, bool gles, int samples) {
  // SDL keeps these attributes globally and reads them when the window and context are made, so
  // each attempt clears what the one before it set.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);

  Uint32 flags =
      SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  // The pixel format is fixed when an X11 window is made, so each attempt needs its own window.
  window_ = SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.width, place.height, flags);
  if (!window_) {
    error_ = SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  const int needed = gles ? 30 : 33;
  // epoxy reports the version as ten times the major plus the minor number, so a 3.2 core context
  // gives 32 and fails against 33. The last test rejects a context of the other kind than the one
  // asked for.
  if (context_ && epoxy_gl_version() >= needed && epoxy_is_desktop_gl() == !gles) {
    gles_ = gles;
    description_ = std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + " / " +
                   reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return true;
  }
  // The message is built before the context is deleted, since the version query needs a current
  // context.
  error_ = context_ ? "version " + std::to_string(epoxy_gl_version()) + " is too old" : SDL_GetError();
  if (context_) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  return false;
}

void SdlWindow::FitFrame(const WindowOptions& options, const std::vector<ScreenRect>& usable) {
  WindowBorders b;
  if (SDL_GetWindowBordersSize(window_, &b.top, &b.left, &b.bottom, &b.right) != 0 || b == WindowBorders{})
    return;
  const ScreenRect place = ChooseWindow(usable, b, options.remembered, options.width, options.height);
  SDL_SetWindowSize(window_, place.width, place.height);
  SDL_SetWindowPosition(window_, place.x, place.y);
}

WindowPlacement SdlWindow::Placement() const {
  if (!window_) return {};
  // The bit is part of both fullscreen kinds.
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0) return {windowed_, true};
  ScreenRect r;
  SDL_GetWindowPosition(window_, &r.x, &r.y);
  SDL_GetWindowSize(window_, &r.width, &r.height);
  return {r, false};
}

bool SdlWindow::SetFullscreen(bool fullscreen) {
  if (!window_) return false;
  const WindowPlacement now = Placement();
  if (now.fullscreen == fullscreen) return true;
  // Saved before the switch, while the window still has its windowed size. The early return above
  // keeps a repeated fullscreen request from overwriting it with the display's size.
  if (fullscreen) windowed_ = now.rect;
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    error_ = std::string("fullscreen: ") + SDL_GetError();
    return false;
  }
  // Not every window manager (nor X without one) gives the window its old place back.
  if (!fullscreen) {
    SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
  return true;
}

void SdlWindow::Close() {
  MakeCurrent();
  // The context goes before its window, and the window before the video subsystem. Clearing each
  // member makes a second call do nothing, and videoStarted_ pairs one quit with each successful
  // start, as SDL counts them.
  if (context_) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (videoStarted_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // The last one out releases what SDL holds beyond its subsystems (its D-Bus connection).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
  videoStarted_ = false;
}

Vec2 SdlWindow::DrawableSize() const {
  int w = 0, h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 SdlWindow::WindowSize() const {
  int w = 0, h = 0;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlWindow::MakeCurrent() {
  if (window_ && context_) SDL_GL_MakeCurrent(window_, context_);
}

// SDL applies the interval to the current context, so this window's context must be current here.
bool SdlWindow::SetSwapInterval(int interval) { return window_ && SDL_GL_SetSwapInterval(interval) == 0; }

int SdlWindow::RefreshRate() const {
  SDL_DisplayMode mode{};
  // Without a window the index is -1, which gives the same 0 as a failed query.
  const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : -1;
  return display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
}

void SdlWindow::Swap() {
  if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace engine
