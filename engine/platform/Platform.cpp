#include "engine/platform/Platform.hpp"

#include "engine/core/Log.hpp"

namespace engine {

bool Platform::OpenURL(const std::string& url) {
  if (!warnedUrl_) {
    warnedUrl_ = true;
    Log::Warning("this platform cannot open links; not opened: " + url);
  }
  return false;
}

}  // namespace engine
