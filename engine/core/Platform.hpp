#pragma once
#include <string>

#include "engine/core/Math.hpp"

namespace engine {

/// What the engine asks of the operating system; one implementation per backend. A call a
/// backend cannot honour logs once and returns a safe default.
class Platform {
 public:
  virtual ~Platform() = default;
  /// Opens `url` in the system's browser or store; false when nothing could open it.
  virtual bool OpenURL(const std::string& url) = 0;
  /// Asks the main loop to end after the current frame.
  virtual void Quit() = 0;
  virtual bool QuitRequested() const = 0;
  /// Size of the drawable screen in pixels.
  virtual Vec2 ScreenSize() const = 0;
  virtual bool IsMobile() const = 0;
  /// The per-user folder for saved data, ending in a separator.
  virtual std::string DataFolder() const = 0;
};

}  // namespace engine
