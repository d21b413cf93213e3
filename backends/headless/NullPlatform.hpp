#pragma once
#include <string>
#include <vector>

#include "engine/platform/Platform.hpp"

namespace engine {

/// The platform of a run without a window: a screen of the size set here (a test may change it
/// between frames, as a resized window would), no browser or store (unless a test says it has a
/// browser); it remembers the URLs it was asked to open, so that tests can check them, and keeps
/// the quit flag as every platform does. Tests
/// stand in for the window's focus with NotifyFocus.
class NullPlatform : public Platform {
 public:
  bool OpenURL(const std::string& url) override {
    openedUrls.push_back(url);
    return CanOpenURL(url);
  }
  /// http and https addresses when `hasBrowser` is set; never a store.
  bool CanOpenURL(const std::string& url) const override {
    return hasBrowser && (url.starts_with("http://") || url.starts_with("https://"));
  }
  Vec2 ScreenSize() const override { return screenSize; }
  bool IsMobile() const override { return mobile; }
  std::string DataFolder() const override { return dataFolder; }

  std::vector<std::string> openedUrls;
  bool hasBrowser = false;
  Vec2 screenSize{1920, 1080};
  bool mobile = false;
  std::string dataFolder = "./";
};

}  // namespace engine
