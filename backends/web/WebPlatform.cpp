#include "backends/web/WebPlatform.hpp"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/Log.hpp"

// "noopener": the page opened cannot reach back into the game's page.
EM_JS(int, OpenTab, (const char* url),
      { return window.open(UTF8ToString(url), "_blank", "noopener") ? 1 : 0; });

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

std::string WebPlatform::DataFolder() const {
  const char* folder = "/save/";
  if (mkdir(folder, 0700) != 0 && errno != EEXIST)
    Log::Warning(std::string("cannot make the save folder ") + folder + ": " + std::strerror(errno));
  return folder;
}

bool WebPlatform::FitCanvas() {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  const double ratio = emscripten_get_device_pixel_ratio();
  const int w = static_cast<int>(std::lround(cssW * ratio)), h = static_cast<int>(std::lround(cssH * ratio));
  int oldW = 0, oldH = 0;
  emscripten_get_canvas_element_size(kCanvas, &oldW, &oldH);
  if ((w == oldW && h == oldH) || w <= 0 || h <= 0) return false;
  emscripten_set_canvas_element_size(kCanvas, w, h);
  return true;
}

}  // namespace engine
