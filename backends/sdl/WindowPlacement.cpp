/*
 * Turns the displays' usable areas, the frame's borders and a requested or remembered size into
 * the window's opening rectangle. ChooseWindow tries its sources in order and returns the first
 * that qualifies, with FittedWindow as the last resort. Sizes and positions concern the client
 * area, so the borders are taken off a display before anything is placed in it.
 */
#include "backends/sdl/WindowPlacement.hpp"

#include <algorithm>
#include <cstdint>

namespace engine {

bool ScreenRect::Contains(const ScreenRect& inner) const {
  // In 64 bits: a stored rectangle may hold any int.
  const auto right = [](const ScreenRect& r) { return std::int64_t{r.x} + r.width; };
  const auto bottom = [](const ScreenRect& r) { return std::int64_t{r.y} + r.height; };
  return inner.x >= x && inner.y >= y && right(inner) <= right(*this) && bottom(inner) <= bottom(*this);
}

namespace {

// The client area `usable` leaves inside the window manager's frame.
ScreenRect Inside(const ScreenRect& usable, const WindowBorders& b) {
  return {usable.x + b.left, usable.y + b.top, usable.width - b.left - b.right,
          usable.height - b.top - b.bottom};
}

ScreenRect Centred(const ScreenRect& area, int width, int height) {
  return {area.x + (area.width - width) / 2, area.y + (area.height - height) / 2, width, height};
}

}  // namespace

ScreenRect FittedWindow(const ScreenRect& usable, const WindowBorders& borders) {
  const ScreenRect area = Inside(usable, borders);
  // Whole steps of 16 x 9 keep the ratio exact.
  const int step = std::max(1, std::min(area.width / 16, area.height / 9));
  // An area of 1920 x 1050 gives min(120, 116) = 116 steps, so 1856 x 1044.
  return Centred(area, step * 16, step * 9);
}

ScreenRect ChooseWindow(const std::vector<ScreenRect>& usable, const WindowBorders& borders,
                        const std::optional<ScreenRect>& remembered, int width, int height) {
  const ScreenRect main = usable.empty() ? ScreenRect{0, 0, 1280, 720} : usable.front();
  if (width > 0 && height > 0) {
    const ScreenRect area = Inside(main, borders);
    ScreenRect asked = Centred(area, width, height);
    // Centring a size larger than the area gives a negative offset: 1600 wide on 1280 at x = 0
    // yields -160, raised here to 0.
    asked.x = std::max(asked.x, area.x);
    asked.y = std::max(asked.y, area.y);
    return asked;
  }
  // With no displays any_of is false, so the remembered rectangle is not used.
  if (remembered && remembered->width >= kMinWindowWidth && remembered->height >= kMinWindowHeight &&
      std::any_of(usable.begin(), usable.end(),
                  [&](const ScreenRect& display) { return Inside(display, borders).Contains(*remembered); }))
    return *remembered;
  return FittedWindow(main, borders);
}

}  // namespace engine
