#pragma once
#include <string>
#include <vector>

namespace engine {

/// The running application: links out, quitting, identity, graphics quality and frame cap.
struct Application {
  /// Opens a link in the system's browser or store; false when nothing could open it.
  static bool OpenURL(const std::string& url);
  /// Ends the main loop after the current frame.
  static void Quit();
  /// The package identifier the stores know the game by.
  static std::string Identifier();
  static bool IsMobilePlatform();
  /// Names of the quality levels, lowest first.
  static const std::vector<std::string>& QualityNames();
  static int QualityLevel();
  /// Clamped to the known levels.
  static void SetQualityLevel(int level);
  /// Frames per second the main loop aims at; -1 means the display's own pace.
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
};

}  // namespace engine
