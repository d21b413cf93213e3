/*
 * Answers the engine's questions about the system through SDL: which addresses can be opened, how
 * large the drawable is, whether this is a phone and where files go. OpenURL asks CanOpenURL
 * first, so SDL sees only addresses that passed the scheme check.
 */
#include "backends/sdl/SdlPlatform.hpp"

#include <SDL.h>

#include <cstring>

#include "engine/core/Log.hpp"

namespace engine {

bool SdlPlatform::CanOpenURL(const std::string& url) const {
  if (url.starts_with("http://") || url.starts_with("https://")) return true;
  return url.starts_with("market://") && std::strcmp(SDL_GetPlatform(), "Android") == 0;
}

bool SdlPlatform::OpenURL(const std::string& url) {
  // A desktop hands unknown schemes to a helper that reports success and then shows nothing.
  if (!CanOpenURL(url)) {
    Log::Warning("nothing on this system can open " + url);
    return false;
  }
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  Log::Warning("cannot open " + url + ": " + SDL_GetError());
  return false;
}

Vec2 SdlPlatform::ScreenSize() const {
  if (!window_) return {0, 0};
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

bool SdlPlatform::IsMobile() const {
  const char* p = SDL_GetPlatform();
  return std::strcmp(p, "Android") == 0 || std::strcmp(p, "iOS") == 0;
}

std::string SdlPlatform::DataFolder() const {
  // An empty string means the folder has not been asked for yet. The "./" fallback is cached in
  // the same way, so a failed lookup is neither repeated nor logged again. SDL allocates the path,
  // which is why it is copied and then freed.
  if (dataFolder_.empty()) {
    if (char* path = SDL_GetPrefPath("Gatehold", "Gatehold")) {
      dataFolder_ = path;
      SDL_free(path);
    } else {
      Log::Warning(std::string("no per-user data folder (") + SDL_GetError() +
                   "); saving in the working folder");
      dataFolder_ = "./";
    }
  }
  return dataFolder_;
}

std::string SdlPlatform::BaseFolder() {
  char* path = SDL_GetBasePath();
  if (!path) return "";
  std::string folder = path;
  SDL_free(path);
  return folder;
}

}  // namespace engine
