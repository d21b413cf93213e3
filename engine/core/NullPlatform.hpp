#pragma once
#include <string>
#include <vector>

#include "engine/core/Platform.hpp"

namespace engine {

/// The platform of a run without a window: a screen of the size set here (a test may change it
/// between frames, as a resized window would), no browser; it remembers the URLs it was asked to
/// open and whether quitting was asked, so that tests can check them. Tests stand in for the
/// window's focus with NotifyFocus.
class NullPlatform : public Platform {
 public:
  bool OpenURL(const std::string& url) override {
    openedUrls.push_back(url);
    return false;
  }
  void Quit() override { quitRequested = true; }
  bool QuitRequested() const override { return quitRequested; }
  Vec2 ScreenSize() const override { return screenSize; }
  bool IsMobile() const override { return mobile; }
  std::string DataFolder() const override { return dataFolder; }

  std::vector<std::string> openedUrls;
  bool quitRequested = false;
  Vec2 screenSize{1920, 1080};
  bool mobile = false;
  std::string dataFolder = "./";
};

}  // namespace engine
