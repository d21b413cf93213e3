#pragma once
// Where the game's window opens, worked out from the displays' usable areas alone, so that every
// screen can be tried without one.
#include <optional>
#include <vector>

namespace engine {

/// A rectangle on the desktop in window points, from the top-left as window systems count.
struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
  /// True when `inner` lies wholly inside this rectangle.
  bool Contains(const ScreenRect& inner) const;
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

/// The window manager's frame around the window's client area, in points; all 0 where unknown.
struct WindowBorders {
  int top = 0, left = 0, bottom = 0, right = 0;
  friend bool operator==(const WindowBorders&, const WindowBorders&) = default;
};

/// A window's client area in windowed mode (kept while it is fullscreen) and whether it covers its
/// display (desktop fullscreen).
struct WindowPlacement {
  ScreenRect rect;
  bool fullscreen = false;
  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

/// The smallest client area the window keeps, and the largest size a launch may ask for.
inline constexpr int kMinWindowWidth = 320, kMinWindowHeight = 180, kMaxWindowSide = 16384;

/// The largest 16:9 client area that fits `usable` with `borders` around it, centred in it; never
/// smaller than 16 x 9 points, however small the display.
ScreenRect FittedWindow(const ScreenRect& usable, const WindowBorders& borders);

/// Where the client area goes on displays with the usable areas `usable` (the first is the main
/// display; none at all is treated as one 1280 x 720 display):
/// - a size asked for (`width` x `height`, both above 0) is kept as asked, centred on the main display,
///   moved right and down where needed so that its top-left corner, with the title bar, stays on it;
/// - otherwise `remembered`, when it is at least kMinWindowWidth x kMinWindowHeight and lies, with
///   `borders` around it, wholly inside one display's usable area;
/// - otherwise the fitted default on the main display.
ScreenRect ChooseWindow(const std::vector<ScreenRect>& usable, const WindowBorders& borders,
                        const std::optional<ScreenRect>& remembered, int width, int height);

}  // namespace engine
