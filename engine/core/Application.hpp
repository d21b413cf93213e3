#pragma once
#include <string>

namespace engine {

/// The running application: links out, quitting, identity, graphics quality and frame cap.
struct Application {
  /// Opens a link in the system's browser or store; false when nothing could open it. Only
  /// http, https and market addresses reach the system; "#" (a link not filled in) does nothing,
  /// anything else is logged and ignored.
  static bool OpenURL(const std::string& url);
  /// True for an http, https or market address free of control characters.
  static bool IsOpenableURL(const std::string& url);
  /// True when OpenURL would reach something that shows `url` on this platform (a browser, a
  /// store); callers offer another way where it is false.
  static bool CanOpenURL(const std::string& url);
  /// Ends the main loop after the current frame.
  static void Quit();
  /// The package identifier the stores know the game by.
  static std::string Identifier();
  static bool IsMobilePlatform();
  /// The graphics quality level, 0 to 5 (the rows of RenderQuality); the highest is the default.
  static int QualityLevel();
  /// Clamped to 0..5; QualityLevel reads back what was set.
  static void SetQualityLevel(int level);
  /// Frames per second the window's main loop holds to, from the next frame on; -1 means the
  /// display's own pace (vsync, or sleeping to the refresh rate where the swap does not wait).
  /// The headless backend ignores it: its frames are as long as it is told.
  static int TargetFrameRate();
  /// Zero or less is -1.
  static void SetTargetFrameRate(int fps);
};

}  // namespace engine
