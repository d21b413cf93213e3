/*
 * Turns the launch arguments into a checked CommandLine, or into one error sentence. Parse hands a
 * fresh CommandLine to Reader, whose ReadAll walks the arguments with a shared index that the
 * option handlers move past the values they consume. Each value is checked for form and range as
 * it is read. Conflicts between options are left to Misfit, which runs after the last argument, so
 * the order of options on the line does not matter to it. The caller's CommandLine is replaced
 * only when both stages succeed.
 */
#include "app/CommandLine.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <string_view>
#include <utility>

#include "backends/sdl/WindowPlacement.hpp"

namespace app {
namespace {

// The whole text must be the number: no sign for unsigned values, no spaces, nothing after it.
template <class T>
bool ParseWhole(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, out);
  // from_chars stops at the first character that does not fit and still reports success, so "12x"
  // gives 12 with `stop` at the x; comparing `stop` with `end` turns that down. A number too large
  // for T comes back as an error in `ec`, not wrapped.
  return !text.empty() && ec == std::errc() && stop == end;
}

// `out` is written before the range is checked, so a false result can leave a number outside
// min..max in it. Parse copes by dropping the whole CommandLine on failure.
template <class T>
bool ParseInRange(const std::string& text, T min, T max, T& out) {
  return ParseWhole(text, out) && out >= min && out <= max;
}

bool ParseSeconds(const std::string& text, double& out) {
  // from_chars also reads "inf" and "nan" as doubles, hence the isfinite test. Zero passes here; a
  // caller that needs more than zero checks that itself.
  return ParseWhole(text, out) && std::isfinite(out) && out >= 0 && out <= 1e6;
}

// "WxH": two whole numbers joined by a lower-case x, each in its range.
bool ParseSize(const std::string& text, int& width, int& height) {
  // Splits at the first x: "1280x720" gives "1280" and "720". In "1280x720x2" the second part is
  // "720x2", which ParseWhole refuses, and a missing side becomes an empty text, refused as well.
  const size_t x = text.find('x');
  return x != std::string::npos &&
         ParseInRange(text.substr(0, x), engine::kMinWindowWidth, engine::kMaxWindowSide, width) &&
         ParseInRange(text.substr(x + 1), engine::kMinWindowHeight, engine::kMaxWindowSide, height);
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
  return text;
}

// Whether `path` names objects from a scene root down: "/" before each name, none empty.
bool IsObjectPath(const std::string& path) {
  // The size test comes first because front() and back() need a non-empty string; it also refuses
  // a lone "/".
  return path.size() >= 2 && path.front() == '/' && path.back() != '/' &&
         path.find("//") == std::string::npos;
}

// The options without a value, and what each turns on.
const std::pair<std::string_view, bool CommandLine::*> kSwitches[] = {
    {"--headless", &CommandLine::headless}, {"--autoplay", &CommandLine::autoplay},
    {"--campaign", &CommandLine::campaign}, {"--fullscreen", &CommandLine::fullscreen},
    {"--help", &CommandLine::help},         {"-h", &CommandLine::help}};

// The options that take the argument after them as their value.
constexpr std::string_view kValueOptions[] = {"--window", "--click",       "--frame-time", "--scene",
                                              "--frames", "--max-seconds", "--seed",       "--prefs",
                                              "--assets", "--screenshot"};

// Reads the arguments one option at a time into `o`; the first that does not fit stops it, with
// `error` saying which argument and what was expected.
class Reader {
 public:
  Reader(const std::vector<std::string>& args, const std::vector<std::string>& sceneNames, CommandLine& o,
         std::string& error)
      : args_(args), sceneNames_(sceneNames), o_(o), error_(error) {}

  bool ReadAll() {
    // Option may advance i_ over values, so the increment here steps to the next option. With
    // "--frames 10 --help", i_ goes from 0 to 1 inside Option, then to 2 here.
    for (i_ = 0; i_ < args_.size(); ++i_) {
      // Kept apart from i_, which has moved on to the value by the time Bad needs the option's
      // name.
      option_ = i_;
      if (!Option(args_[i_])) return false;
    }
    return true;
  }

 private:
  bool Option(const std::string& a) {
    if (Flag(a)) return true;
    if (std::find(std::begin(kValueOptions), std::end(kValueOptions), a) == std::end(kValueOptions))
      return Fail("unknown option " + a);
    if (i_ + 1 >= args_.size()) return Fail(a + " needs a value");
    // The next argument is the value whatever it looks like: in "--scene --headless" the second
    // word is checked as a scene name.
    const std::string& v = args_[++i_];
    return a == "--screenshot" ? Screenshot(v) : Value(a, v);
  }

  // Sets the switch `a` names; false when it names none.
  bool Flag(const std::string& a) {
    for (const auto& [name, field] : kSwitches) {
      if (a != name) continue;
      o_.*field = true;
      return true;
    }
    return false;
  }

  // Stores the value `v` of option `a`. Giving an option twice keeps the later value, except
  // --click, which adds to the list. Bad returns false, so "check || Bad(...)" yields true on
  // success and otherwise sets the error.
  bool Value(const std::string& a, const std::string& v) {
    if (a == "--window")
      return ParseSize(v, o_.windowWidth, o_.windowHeight) ||
             Bad(v, "a size WxH such as 1280x720, from 320x180 to 16384x16384");
    if (a == "--click") {
      if (!IsObjectPath(v))
        return Bad(v, "a path from a scene root such as /MenuCanvas/Popup/Panel/AcceptButton");
      o_.clicks.push_back(v);
      return true;
    }
    if (a == "--frame-time") {
      double step = 0;
      // ParseSeconds lets 0 through, but a frame must advance the game, so 0 is refused here while
      // exactly 1 is accepted.
      if (!ParseSeconds(v, step) || step <= 0 || step > 1) return Bad(v, "seconds above 0, at most 1");
      o_.frameTime = step;
      return true;
    }
    if (a == "--scene") {
      o_.scene = v;
      return std::find(sceneNames_.begin(), sceneNames_.end(), v) != sceneNames_.end() ||
             Bad(v, "a scene of the build list: " + Joined(sceneNames_));
    }
    // The type is spelled out because the int bounds and the 64-bit `frames` would otherwise
    // deduce two different types for T.
    if (a == "--frames")
      return ParseInRange<std::int64_t>(v, 1, 100'000'000, o_.frames) ||
             Bad(v, "a whole number from 1 to 100000000");
    if (a == "--max-seconds")
      return ParseInRange(v, 1, 1'000'000, o_.maxSeconds) || Bad(v, "a whole number from 1 to 1000000");
    if (a == "--seed") {
      // Parsed into a plain number first, since `seed` is an optional: a given 0 is a real seed,
      // distinct from no seed at all.
      std::uint32_t seed = 0;
      if (!ParseInRange(v, 0u, std::numeric_limits<std::uint32_t>::max(), seed))
        return Bad(v, "a whole number from 0 to 4294967295");
      o_.seed = seed;
      return true;
    }
    if (a == "--prefs") {
      o_.prefs = v;
      // An empty `prefs` means the default file, so an empty value is refused; it is shown as ''
      // to be visible in the message.
      return !v.empty() || Bad("''", "the path of a saved-game file");
    }
    // Reached by elimination: Option has already matched `a` against kValueOptions. A name added
    // to that table needs its own branch above, or its value would land here.
    o_.assets = v;  // --assets
    return true;
  }

  // The older form of --screenshot names the seconds right after the file.
  bool Screenshot(const std::string& file) {
    o_.screenshot = file;
    // The seconds are optional: the end of the arguments or a following "--" option means none
    // were given, and i_ stays on the file name.
    if (i_ + 1 >= args_.size() || args_[i_ + 1].starts_with("--")) return true;
    double seconds = 0;
    if (!ParseSeconds(args_[++i_], seconds))
      return Bad(args_[i_], "seconds from 0 to 1000000 after the file");
    o_.seconds = seconds;
    return true;
  }

  // Builds messages such as "--frames 0: expected a whole number from 1 to 100000000".
  bool Bad(const std::string& v, const std::string& expected) {
    return Fail(args_[option_] + " " + v + ": expected " + expected);
  }
  bool Fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

  const std::vector<std::string>& args_;
  const std::vector<std::string>& sceneNames_;
  CommandLine& o_;
  std::string& error_;
  size_t i_ = 0;       // the argument being read
  size_t option_ = 0;  // the option it belongs to
};

// What makes the options not fit together; empty when they do.
std::string Misfit(const CommandLine& o) {
  // The first conflict found is the one reported, so the order of these tests decides the message
  // when several apply.
  if (o.campaign && !o.clicks.empty())
    return "--click does not go with --campaign, whose bot does its own shopping";
  if (o.headless && o.frameTime)
    return "--frame-time needs a window (headless runs always advance 1/60 s a frame)";
  if (o.campaign && (!o.headless || o.autoplay))
    return "--campaign runs headless on its own (use --headless --campaign, without --autoplay)";
  // The width alone tells whether --window was given: ParseSize accepts no zero side, and 0 is the
  // default.
  if (o.headless && (o.windowWidth > 0 || o.fullscreen))
    return "--window and --fullscreen need a window (leave out --headless)";
  if (!o.screenshot.empty() && o.headless) return "--screenshot needs a window (leave out --headless)";
  // `seconds` is tested for being set, not for its value, so "--screenshot shot.png 0" passes.
  if (!o.screenshot.empty() && o.frames == 0 && !o.seconds)
    return "--screenshot needs --frames N or seconds after the file, to know when to take it";
  return "";
}

}  // namespace

const char* Usage() {
  // Ranges and defaults are written out by hand here and in the Bad messages; change them together
  // with the checks in Value and the defaults in CommandLine.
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
  if (!Reader(args, sceneNames, o, error).ReadAll()) return false;
  // Also clears whatever `error` held before when the options fit together.
  error = Misfit(o);
  if (!error.empty()) return false;
  out = std::move(o);
  return true;
}

}  // namespace app
