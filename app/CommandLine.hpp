#pragma once
// What the gatehold executable is asked to do, read strictly from its arguments.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

/// The options of one launch; see Usage() for what each means.
struct CommandLine {
  bool headless = false;
  bool autoplay = false;
  /// Headless: a bot plays from the stored mission to the last, shopping between missions.
  bool campaign = false;
  bool help = false;
  /// The scene to start in, a name of the build list; empty: the first, or "Game" with autoplay.
  std::string scene;
  /// Frames to run before quitting; 0: no limit.
  std::int64_t frames = 0;
  /// Game time a headless run may take before it stops (an autoplay run then reports "Undecided").
  int maxSeconds = 900;
  /// Unset: a fresh seed per launch.
  std::optional<std::uint32_t> seed;
  /// The saved-game file; empty: the default of the mode (never given empty).
  std::string prefs;
  /// Asset folder to read first; empty: the game's own.
  std::string assets;
  /// Windowed: a PNG saved here when the run stops (after `frames`, or after `seconds` real time).
  std::string screenshot;
  std::optional<double> seconds;
  /// Windowed: the window's size in points for this launch; 0 x 0: the stored or fitted size.
  int windowWidth = 0, windowHeight = 0;
  /// Windowed: opens covering the display.
  bool fullscreen = false;
  /// Objects to click in turn, each a path from a scene root ("/MenuCanvas/Popup/Panel/AcceptButton").
  std::vector<std::string> clicks;
  /// Windowed: the game time every frame advances, whatever the clock says; unset: the real time.
  std::optional<double> frameTime;
};

/// The usage text, listing every option.
const char* Usage();

/// Reads `args` (without the program name). False with `error` naming the argument when one is
/// unknown, lacks its value, is not a number of the expected range (non-numeric, out of range, not
/// finite) or not a size "WxH" of two such numbers, names a scene not in `sceneNames`, or the
/// options do not fit together.
bool Parse(const std::vector<std::string>& args, const std::vector<std::string>& sceneNames, CommandLine& out,
           std::string& error);

}  // namespace app
