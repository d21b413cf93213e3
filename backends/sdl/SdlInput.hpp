#pragma once
#include "engine/core/Math.hpp"

union SDL_Event;

namespace engine {

class InputQueue;
class Platform;

/// Turns SDL events into the engine's input: mouse and fingers in drawable pixels with the
/// origin at the bottom-left, the keys the game knows (Escape and the phone's back key both as
/// Key::Escape), the window's close as a quit request, and the window's keyboard focus, its
/// minimising and restoring, and the app's going to the background and back as the platform's
/// causes of being away (Platform::NotifyAway).
class SdlInput {
 public:
  /// Handles one event. `window` is the window size in points (mouse units), `drawable` its
  /// size in pixels; they differ on high-DPI screens. Events of other kinds are ignored.
  static void Handle(const SDL_Event& event, InputQueue& input, Platform& platform, Vec2 window,
                     Vec2 drawable);
  /// Mouse position in window points (origin top-left) to drawable pixels (origin bottom-left).
  static Vec2 MouseToPixels(int x, int y, Vec2 window, Vec2 drawable);
};

}  // namespace engine
