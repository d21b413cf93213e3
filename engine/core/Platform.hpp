#pragma once
#include <string>
#include <utility>
#include <vector>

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

  /// Called by the backend when the game loses the player's attention (false: its window lost
  /// focus or was minimised, the app is going to the background) or gets it back (true).
  /// Repeats are harmless; the engine passes changes on at the next frame's input step.
  void NotifyFocus(bool focused) { focusChanges_.push_back(focused); }
  /// The notifications since the last call, oldest first (taken by the engine's input step).
  std::vector<bool> TakeFocusChanges() { return std::exchange(focusChanges_, {}); }

 private:
  // Kept in order: a phone that goes to the background and back within one frame must still
  // be seen to have left.
  std::vector<bool> focusChanges_;
};

}  // namespace engine
