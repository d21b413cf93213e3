#pragma once
#include <string>

#include "engine/platform/Platform.hpp"

struct SDL_Window;

namespace engine {

/// The platform of a windowed run on SDL2. Needs SDL's video subsystem for ScreenSize (the
/// window's drawable size in pixels, 0 x 0 before SetWindow); the rest works without a window.
class SdlPlatform : public Platform {
 public:
  /// The window whose drawable size is the screen (not owned; null before one is open).
  void SetWindow(SDL_Window* window) { window_ = window; }

  /// Refuses, with a warning, what CanOpenURL refuses.
  bool OpenURL(const std::string& url) override;
  /// Web addresses everywhere; market addresses only on Android, the one system with that store.
  bool CanOpenURL(const std::string& url) const override;
  Vec2 ScreenSize() const override;
  /// True on Android and iOS builds.
  bool IsMobile() const override;
  /// SDL's per-user folder for "Gatehold" (created on first use), ending in a separator; "./"
  /// when SDL cannot give one.
  std::string DataFolder() const override;
  /// The folder of the running executable, ending in a separator; empty when SDL cannot tell.
  /// Works before SDL is started.
  static std::string BaseFolder();

 private:
  SDL_Window* window_ = nullptr;
  mutable std::string dataFolder_;
};

}  // namespace engine
