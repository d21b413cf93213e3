/*
 * Turns the argument list into a CommandLine, or into one sentence saying what is wrong with it.
 * Parse walks the arguments once and fills its own copy of the options, while small helpers turn
 * text into numbers and refuse what is malformed or out of range. Which options go together is
 * checked after the walk, so their order makes no difference there. The caller's CommandLine is
 * written only once every check has passed.
 */
#include "app/CommandLine.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "backends/sdl/WindowPlacement.hpp"

namespace app {
namespace {

// The whole text must be the number: no sign for unsigned values, no spaces, nothing after it.
template <class T>
bool ParseWhole(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  // from_chars neither skips spaces nor accepts a leading plus. It reports overflow through ec,
  // and stop tells where reading ended: for "12a" that is the "a", short of end, so the text is
  // refused.
  const auto [stop, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && stop == end;
}

template <class T>
bool ParseInRange(const std::string& text, T min, T max, T& out) {
  // Both limits are allowed values. The number lands in out before the range is tested, so a
  // refused 0 for --max-seconds is still written; Parse can afford this because it fills its own
  // copy.
  return ParseWhole(text, out) && out >= min && out <= max;
}

bool ParseSeconds(const std::string& text, double& out) {
  // from_chars also reads "inf" and "nan" into a double, hence the isfinite test. Zero passes
  // here, so a caller that cannot use it must exclude it.
  return ParseWhole(text, out) && std::isfinite(out) && out >= 0 && out <= 1e6;
}

// "WxH": two whole numbers joined by a lower-case x, each in its range.
bool ParseSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find('x');
  // For "1280x720" x is 4, leaving "1280" and "720". The npos test must come first, since without
  // an "x" the sum x + 1 would wrap to 0. A second "x" stays in the height part and makes it fail.
  return x != std::string::npos &&
         ParseInRange(text.substr(0, x), engine::kMinWindowWidth, engine::kMaxWindowSide, width) &&
         ParseInRange(text.substr(x + 1), engine::kMinWindowHeight, engine::kMaxWindowSide, height);
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
  return text;
}

}  // namespace

// The ranges and defaults in this text are typed by hand, as are those in the messages of Parse,
// so a changed limit has to be changed in all these places.
const char* Usage() {
  return "usage: gatehold [options]\n"
         "  (no options)          open the game in a window at the first scene (the main menu)\n"
         "  --headless            run without a window; without --autoplay nothing gives input\n"
         "  --autoplay            a built-in bot plays the stored current mission and the outcome is\n"
         "                        printed (headless) or played on screen (window)\n"
         "  --campaign            with --headless: a bot plays from the stored mission to the last,\n"
         "                        buying guns and upgrades between missions; one line per attempt\n"
         "  --scene NAME          start in that scene of the build list (Menu, Game); default the first,\n"
         "                        or Game with --autoplay\n"
         "  --frames N            quit after N frames (1 to 100000000)\n"
         "  --max-seconds N       stop a headless run after N seconds of game time (1 to 1000000,\n"
         "                        default 900)\n"
         "  --seed N              seed the random generator with N (0 to 4294967295) to repeat a run;\n"
         "                        by default every launch draws a fresh seed, which is printed\n"
         "  --prefs PATH          the saved-game database (created when absent); by default the\n"
         "                        player's own data folder (headless runs keep their own files there)\n"
         "  --assets DIR          read the game's data from DIR first (what it lacks comes from the\n"
         "                        game's own assets folder, found beside the executable)\n"
         "  --screenshot FILE [S] in a window: save a PNG of the screen when the run stops (after\n"
         "                        --frames N frames, or after S seconds), then quit\n"
         "  --window WxH          open the window W x H points large (320x180 to 16384x16384), centred;\n"
         "                        by default it opens where it was left, or at the largest 16:9 size\n"
         "                        that fits the screen\n"
         "  --fullscreen          open the window covering the screen (F11 or Alt+Enter switch while\n"
         "                        playing; the choice is kept for the next launch)\n"
         "  --click PATH          click the object at PATH (\"/MenuCanvas/MainMenuScreen/GarageButton\")\n"
         "                        as the mouse would, once it shows with nothing over it; repeat the\n"
         "                        option to click several in turn (the run fails if one never was)\n"
         "  --frame-time S        in a window: every frame advances the game S seconds (0 < S <= 1)\n"
         "                        instead of the time that passed, so a run with --seed repeats exactly\n"
         "  --help                show this text\n";
}

bool Parse(const std::vector<std::string>& args, const std::vector<std::string>& sceneNames, CommandLine& out,
           std::string& error) {
  CommandLine o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the option's value and moves i onto it, so the loop then steps
    // past both. Even a word starting with dashes is taken. The reference a still names the option
    // afterwards, which the error texts rely on.
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    auto bad = [&](const std::string& v, const char* expected) {
      error = std::string(a).append(" ").append(v).append(": expected ").append(expected);
      return false;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--campaign") {
      o.campaign = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--window") {
      if (!value(v)) return false;
      if (!ParseSize(v, o.windowWidth, o.windowHeight))
        return bad(v, "a size WxH such as 1280x720, from 320x180 to 16384x16384");
    } else if (a == "--click") {
      if (!value(v)) return false;
      // Refuses a path with an empty name in it, before the game starts: "/", "/Menu/" and
      // "//Menu" all fail here.
      if (v.size() < 2 || v.front() != '/' || v.back() == '/' || v.find("//") != std::string::npos)
        return bad(v, "a path from a scene root such as /MenuCanvas/Popup/Panel/AcceptButton");
      o.clicks.push_back(v);
    } else if (a == "--frame-time") {
      if (!value(v)) return false;
      double step = 0;
      if (!ParseSeconds(v, step) || step <= 0 || step > 1) return bad(v, "seconds above 0, at most 1");
      o.frameTime = step;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--scene") {
      if (!value(o.scene)) return false;
      if (std::find(sceneNames.begin(), sceneNames.end(), o.scene) == sceneNames.end())
        return bad(o.scene, ("a scene of the build list: " + Joined(sceneNames)).c_str());
    } else if (a == "--frames") {
      if (!value(v)) return false;
      // The type is spelled out because the int limits and the 64-bit o.frames would otherwise
      // deduce two different types for T.
      if (!ParseInRange<std::int64_t>(v, 1, 100'000'000, o.frames))
        return bad(v, "a whole number from 1 to 100000000");
    } else if (a == "--max-seconds") {
      if (!value(v)) return false;
      if (!ParseInRange(v, 1, 1'000'000, o.maxSeconds)) return bad(v, "a whole number from 1 to 1000000");
    } else if (a == "--seed") {
      if (!value(v)) return false;
      std::uint32_t seed = 0;
      if (!ParseInRange(v, 0u, std::numeric_limits<std::uint32_t>::max(), seed))
        return bad(v, "a whole number from 0 to 4294967295");
      o.seed = seed;
    } else if (a == "--prefs") {
      if (!value(o.prefs)) return false;
      // An empty o.prefs means the default file, so an empty value given explicitly is refused
      // rather than quietly read as that.
      if (o.prefs.empty()) return bad("''", "the path of a saved-game file");
    } else if (a == "--assets") {
      if (!value(o.assets)) return false;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return false;
      // The older form names the seconds right after the file.
      if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
        // Reached when the next word does not start with two dashes: after "a.png 5" the 5 is read
        // here, while in "a.png --frames 3" the loop sees --frames as the next option.
        double seconds = 0;
        if (!ParseSeconds(args[++i], seconds))
          return bad(args[i], "seconds from 0 to 1000000 after the file");
        o.seconds = seconds;
      }
    } else {
      error = "unknown option " + a;
      return false;
    }
  }
  if (o.campaign && !o.clicks.empty()) {
    error = "--click does not go with --campaign, whose bot does its own shopping";
    return false;
  }
  if (o.headless && o.frameTime) {
    error = "--frame-time needs a window (headless runs always advance 1/60 s a frame)";
    return false;
  }
  if (o.campaign && (!o.headless || o.autoplay)) {
    error = "--campaign runs headless on its own (use --headless --campaign, without --autoplay)";
    return false;
  }
  // A width above 0 means --window was given, because the default is 0 and ParseSize accepts
  // nothing below the minimum width.
  if (o.headless && (o.windowWidth > 0 || o.fullscreen)) {
    error = "--window and --fullscreen need a window (leave out --headless)";
    return false;
  }
  if (!o.screenshot.empty() && o.headless) {
    error = "--screenshot needs a window (leave out --headless)";
    return false;
  }
  // A frames value of 0 means --frames was absent, since its range starts at 1. The seconds are
  // tested for presence, not value, so "a.png 0" passes.
  if (!o.screenshot.empty() && o.frames == 0 && !o.seconds) {
    error = "--screenshot needs --frames N or seconds after the file, to know when to take it";
    return false;
  }
  out = std::move(o);
  return true;
}

}  // namespace app
