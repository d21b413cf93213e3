/*
 * Answers the engine's questions about screen, links, device kind and save folder by asking the
 * page, partly through Emscripten's HTML5 calls and partly through small JavaScript functions.
 * FitCanvas writes the size FittedSize works out into the canvas element; ScreenSize reads that
 * element back and SafeAreaInsets scales by it. After a page resize those two therefore keep the
 * old drawable size until FitCanvas runs again, while FittedSize already gives the new one.
 */
#include "backends/web/WebPlatform.hpp"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/Log.hpp"
#include "engine/render/RenderQuality.hpp"

// "noopener": the page opened cannot reach back into the game's page.
EM_JS(int, OpenTab, (const char* url),
      { return window.open(UTF8ToString(url), "_blank", "noopener") ? 1 : 0; });

// The safe area's insets in CSS pixels (left, right, bottom, top) from #safe-area, which index.html
// places at env(safe-area-inset-*) from each edge; zeros when the page has no such element.
EM_JS(void, ReadSafeArea, (float* out), {
  const box = document.getElementById("safe-area");
  const r = box ? box.getBoundingClientRect() : null;
  const insets = r ? [ r.left, innerWidth - r.right, innerHeight - r.bottom, r.top ] : [ 0, 0, 0, 0 ];
  for (let i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = Math.max(0, insets[i]);
});

// Both tests must hold: a laptop with a touch screen has touch points, but its main pointer is
// fine, so it does not count.
EM_JS(int, TouchIsThePointer, (),
      { return navigator.maxTouchPoints > 0 && matchMedia("(pointer: coarse)").matches ? 1 : 0; });

// backends/web/saves.js; absent (a page without it) does nothing.
EM_JS(void, FlushSaveFolder, (), {
  if (Module.saves) Module.saves.flush();
});
EM_JS(void, CloseSaveFolder, (), {
  if (Module.saves) Module.saves.close();
});

namespace engine {

bool WebPlatform::CanOpenURL(const std::string& url) const {
  return url.starts_with("https://") || url.starts_with("http://");
}

bool WebPlatform::OpenURL(const std::string& url) {
  if (!CanOpenURL(url)) {
    Log::Warning("OpenURL " + url + ": the browser opens only web addresses");
    return false;
  }
  return OpenTab(url.c_str()) != 0;
}

Vec2 WebPlatform::ScreenSize() const {
  int w = 0, h = 0;
  emscripten_get_canvas_element_size(kCanvas, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

ScreenInsets WebPlatform::SafeAreaInsets() const {
  float css[4] = {};
  ReadSafeArea(css);
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  const Vec2 drawable = ScreenSize();
  // CSS pixels to drawable ones: a canvas 400 wide on the page and 800 in drawable pixels turns a
  // left inset of 20 into 40. A canvas without width keeps a scale of 1, avoiding a division by
  // zero.
  const float sx = cssW > 0 ? drawable.x / static_cast<float>(cssW) : 1;
  const float sy = cssH > 0 ? drawable.y / static_cast<float>(cssH) : 1;
  return {css[0] * sx, css[1] * sx, css[2] * sy, css[3] * sy};
}

bool WebPlatform::IsMobile() const { return TouchIsThePointer() != 0; }

std::string WebPlatform::DataFolder() const {
  const char* folder = "/save/";
  // EEXIST is the normal result after the first call. Any other failure is only logged, and the
  // path is returned all the same.
  if (mkdir(folder, 0700) != 0 && errno != EEXIST)
    Log::Warning(std::string("cannot make the save folder ") + folder + ": " + std::strerror(errno));
  return folder;
}

void WebPlatform::StoreSaves() { FlushSaveFolder(); }

void WebPlatform::ShowClosed() { CloseSaveFolder(); }

Vec2 WebPlatform::FittedSize() {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  // With a device ratio of 3 and a cap of 2, 390 CSS pixels become 780.
  const double ratio = std::min(emscripten_get_device_pixel_ratio(),
                                static_cast<double>(RenderQuality::Current().maxPixelRatio));
  return {static_cast<float>(std::lround(cssW * ratio)), static_cast<float>(std::lround(cssH * ratio))};
}

bool WebPlatform::FitCanvas() {
  const Vec2 size = FittedSize();
  const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  int oldW = 0, oldH = 0;
  emscripten_get_canvas_element_size(kCanvas, &oldW, &oldH);
  // Setting a canvas's size clears it even when the size is unchanged, so an equal size is
  // skipped. A collapsed canvas keeps its last size.
  if ((w == oldW && h == oldH) || w <= 0 || h <= 0) return false;
  emscripten_set_canvas_element_size(kCanvas, w, h);
  return true;
}

}  // namespace engine
