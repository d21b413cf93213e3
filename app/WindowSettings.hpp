#pragma once
// The game window's place and fullscreen state as the player left it, kept between launches.
#include <optional>

#include "backends/sdl/WindowPlacement.hpp"

namespace app {

/// Reads and writes the window's placement in the preference store (the engine's storage must be
/// open). The stored rectangle is taken as it is; whether it still fits a display is the window's
/// call when it opens (ChooseWindow).
class WindowSettings {
 public:
  WindowSettings() = delete;

  /// The client area's left, top, width and height in points, and the fullscreen flag.
  static constexpr const char* X_KEY = "wpk7xqo";
  static constexpr const char* Y_KEY = "wpk7yzu";
  static constexpr const char* WIDTH_KEY = "wpk7wdr";
  static constexpr const char* HEIGHT_KEY = "wpk7hgt";
  static constexpr const char* FULLSCREEN_KEY = "wpk7fsn";

  /// The stored placement; empty when a part of the rectangle is absent or not a whole number. A
  /// fullscreen flag that is not a boolean is logged, read as windowed and rewritten.
  static std::optional<engine::WindowPlacement> Load();
  /// Stores every part of `placement` together.
  static void Save(const engine::WindowPlacement& placement);
};

}  // namespace app
