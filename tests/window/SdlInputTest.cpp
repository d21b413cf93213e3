/*
 * Feeds hand-made SDL events to SdlInput and checks what the game then sees. Most tests follow one
 * path: Send passes an event to SdlInput::Handle, which updates the input state and the platform,
 * then NextFrame runs the input step, and the test reads the result. Input state and platform are
 * shared by all events of a test, so buttons, keys and focus carry over from step to step. Two
 * tables cover the mouse conversion and the focus rules, and the last test asks a real SdlPlatform
 * that has no window.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "backends/headless/NullPlatform.hpp"
#include "backends/sdl/SdlInput.hpp"
#include "backends/sdl/SdlPlatform.hpp"
#include "engine/input/Input.hpp"
#include "tests/support/World.hpp"

// Event translation needs no display: the events are made here as SDL would deliver them.
namespace engine {
namespace {

// One row of the table. The name becomes part of the test's name, so it must be unique and made of
// letters, digits and underscores.
struct MouseCase {
  std::string name;
  int x, y;  // window points, origin top-left
  Vec2 window, drawable;
  Vec2 expected;  // drawable pixels, origin bottom-left
};

class MousePixels : public ::testing::TestWithParam<MouseCase> {};

TEST_P(MousePixels, FlipYAndScaleToTheDrawable) {
  const MouseCase& c = GetParam();
  // A window point is taken at its centre, flipped, then scaled. HighDpi: x is (10 + 0.5) * 2 = 21
  // and y is (360 - 20.5) * 2 = 679.
  const Vec2 p = SdlInput::MouseToPixels(c.x, c.y, c.window, c.drawable);
  EXPECT_FLOAT_EQ(p.x, c.expected.x);
  EXPECT_FLOAT_EQ(p.y, c.expected.y);
}

// The last row has no window size to divide by and expects one pixel per point instead: 3 + 0.5 =
// 3.5 and 100 - 4.5 = 95.5.
INSTANTIATE_TEST_SUITE_P(
    Table, MousePixels,
    ::testing::Values(MouseCase{"TopLeft", 0, 0, {1280, 720}, {1280, 720}, {0.5f, 719.5f}},
                      MouseCase{"BottomRight", 1279, 719, {1280, 720}, {1280, 720}, {1279.5f, 0.5f}},
                      // A high-DPI screen: two drawable pixels per window point.
                      MouseCase{"HighDpi", 10, 20, {640, 360}, {1280, 720}, {21, 679}},
                      MouseCase{"NoWindowSizeYet", 3, 4, {0, 0}, {100, 100}, {3.5f, 95.5f}}),
    [](const auto& info) { return info.param.name; });

class SdlEvents : public ::testing::Test {
 protected:
  // The drawable is twice the window in both directions, so a position left in window points fails
  // the checks.
  void Send(const SDL_Event& e) { SdlInput::Handle(e, input, platform, {640, 360}, {1280, 720}); }
  void Button(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    Send(e);
  }
  // Fills in the keycode and not the scancode, so the mapping has to work from keysym.sym.
  void KeyEvent(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    Send(e);
  }
  // SDL gives finger positions as fractions of the window from its top-left corner, not in points
  // as for the mouse.
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Send(e);
  }
  // The input step of the next frame, and the end of that frame.
  void NextFrame() {
    // Events are sent before this call and read after Input, so what Handle stored must outlast
    // the end of the frame.
    input.EndFrame();
    input.Input();
  }

  // The input step takes the focus changes from the running engine's platform.
  test::World world;
  // Refers into `world`, so it must be declared after it. Handle and the input step thereby work
  // on the same platform.
  NullPlatform& platform = world.Platform();
  InputState input;
};

TEST_F(SdlEvents, MouseButtonsArriveInPixelsWithTheGamesNumbering) {
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50);
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 50);
  NextFrame();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButtonDown(1));
  EXPECT_FALSE(input.GetMouseButton(2));
  // (100 + 0.5) * 2 = 201 and (360 - 50.5) * 2 = 619. SDL numbers the left button 1 and the right
  // 3; the game uses 0 and 1.
  EXPECT_EQ(input.MousePosition(), Vec2(201, 619));

  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 320;
  move.motion.y = 180;
  Send(move);
  Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 320, 180);
  NextFrame();
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  // The right button was not released, so it is still held a frame later while the left one
  // reports its release.
  EXPECT_TRUE(input.GetMouseButton(1));
  EXPECT_EQ(input.MousePosition(), Vec2(641, 359));

  // Side buttons mean nothing to the game.
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 0, 0);
  NextFrame();
  // Button 0 was released and 2 was not pressed, so either one going down here could come from the
  // side button alone.
  EXPECT_FALSE(input.GetMouseButtonDown(0));
  EXPECT_FALSE(input.GetMouseButtonDown(2));
}

TEST_F(SdlEvents, EscapeAndThePhonesBackKeyBothAreEscape) {
  KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK);
  NextFrame();
  EXPECT_TRUE(input.GetKeyDown(Key::Escape));
  // Both keys land on the same game key, so the back key is let go first; otherwise Escape would
  // already be held when it is pressed.
  KeyEvent(SDL_KEYUP, SDLK_AC_BACK);
  NextFrame();
  KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE);
  NextFrame();
  EXPECT_TRUE(input.GetKeyDown(Key::Escape));
  // A held key's auto-repeat is not a new press.
  KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE, true);
  NextFrame();
  EXPECT_FALSE(input.GetKeyDown(Key::Escape));
  EXPECT_TRUE(input.GetKey(Key::Escape));
}

TEST_F(SdlEvents, OtherKeysMapByName) {
  const std::pair<SDL_Keycode, Key> keys[] = {
      {SDLK_SPACE, Key::Space}, {SDLK_RETURN, Key::Enter}, {SDLK_KP_ENTER, Key::Enter},
      {SDLK_LEFT, Key::Left},   {SDLK_RIGHT, Key::Right},  {SDLK_UP, Key::Up},
      {SDLK_DOWN, Key::Down},   {SDLK_a, Key::A},          {SDLK_d, Key::D},
      {SDLK_p, Key::P}};
  // Each key is released before the next is tried. Return and keypad Enter share Key::Enter, so
  // the second needs a fresh press.
  for (const auto& [sdl, key] : keys) {
    KeyEvent(SDL_KEYDOWN, sdl);
    NextFrame();
    EXPECT_TRUE(input.GetKeyDown(key)) << SDL_GetKeyName(sdl);
    KeyEvent(SDL_KEYUP, sdl);
    NextFrame();
    EXPECT_FALSE(input.GetKey(key)) << SDL_GetKeyName(sdl);
  }
}

TEST_F(SdlEvents, FingersBecomeTouchesInPixelsFromTheBottomLeft) {
  Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f);
  Finger(SDL_FINGERDOWN, 9, 0.75f, 1.0f);
  NextFrame();
  // Stops the test here if a touch is missing, since the lines below ask for both by index.
  ASSERT_EQ(input.TouchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).fingerId, 7);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  // x is 0.25 * 1280 = 320 and y is (1 - 0.25) * 720 = 540. Unlike the mouse, a finger gets no
  // half-point shift, so 1.0 at the bottom gives exactly 0.
  EXPECT_EQ(input.GetTouch(0).position, Vec2(320, 540));
  EXPECT_EQ(input.GetTouch(1).position, Vec2(960, 0));

  Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
  Finger(SDL_FINGERUP, 9, 0.75f, 1.0f);
  NextFrame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(0).position, Vec2(640, 360));
  // A lifted finger stays in the list for one frame as Ended and is dropped in the next, while
  // finger 7 remains without any new event.
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Ended);
  NextFrame();
  EXPECT_EQ(input.TouchCount(), 1);
}

// One window or app event and whether the game has the player's attention after it.
struct FocusStep {
  Uint32 type;       // SDL_WINDOWEVENT, or an app event
  Uint8 window = 0;  // the window event
  bool focused = true;
};

// The steps build on each other, starting from a game that has the focus.
struct FocusCase {
  const char* name;
  std::vector<FocusStep> steps;
};

void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.name; }

// SdlEvents is already a gtest Test, so just the parameter interface is added; TestWithParam would
// bring in a second Test base.
class FocusEvents : public SdlEvents, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(FocusEvents, TheGameHasThePlayersAttentionOnlyWhileNothingTakesItAway) {
  std::vector<bool> seen;
  input.FocusChanged.Add([&](bool focused) { seen.push_back(focused); });
  std::vector<bool> changes;
  bool last = true;
  int i = 0;
  for (const FocusStep& step : GetParam().steps) {
    SDL_Event e{};
    e.type = step.type;
    e.window.event = step.window;
    Send(e);
    NextFrame();
    EXPECT_EQ(input.HasFocus(), step.focused) << "after event " << ++i;
    // Builds the expected notices from the table, skipping steps that change nothing: false,
    // false, true, true gives false, true. The assignment also moves `last` on.
    if (step.focused != last) changes.push_back(last = step.focused);
  }
  EXPECT_EQ(seen, changes) << "FocusChanged tells each change once";
}

constexpr Uint32 kWindow = SDL_WINDOWEVENT;

// The rows fit three conditions that must all hold: the window has the keyboard, it is on screen,
// and the app is in the foreground. Being restored does not bring back a lost keyboard, and
// gaining the keyboard does not end the background. Gaining the keyboard does prove the window is
// on screen, so there the later restore event changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, FocusEvents,
    ::testing::Values(
        FocusCase{
            "KeyboardFocus",
            {{kWindow, SDL_WINDOWEVENT_FOCUS_LOST, false}, {kWindow, SDL_WINDOWEVENT_FOCUS_GAINED, true}}},
        // X11 without a window manager: unmapped and mapped again, no word about focus.
        FocusCase{"MinimisedAndRestoredWithoutFocusEvents",
                  {{kWindow, SDL_WINDOWEVENT_HIDDEN, false},
                   {kWindow, SDL_WINDOWEVENT_MINIMIZED, false},
                   {kWindow, SDL_WINDOWEVENT_SHOWN, true},
                   {kWindow, SDL_WINDOWEVENT_RESTORED, true}}},
        FocusCase{"RestoredToMaximised",
                  {{kWindow, SDL_WINDOWEVENT_MINIMIZED, false}, {kWindow, SDL_WINDOWEVENT_MAXIMIZED, true}}},
        // Restored by a window manager that gives the keyboard to another window.
        FocusCase{"RestoredWithoutTheKeyboard",
                  {{kWindow, SDL_WINDOWEVENT_FOCUS_LOST, false},
                   {kWindow, SDL_WINDOWEVENT_MINIMIZED, false},
                   {kWindow, SDL_WINDOWEVENT_RESTORED, false},
                   {kWindow, SDL_WINDOWEVENT_FOCUS_GAINED, true}}},
        // A window that takes the keyboard is on screen, whatever came of its restore event.
        FocusCase{"FocusedBeforeTheRestoreEvent",
                  {{kWindow, SDL_WINDOWEVENT_FOCUS_LOST, false},
                   {kWindow, SDL_WINDOWEVENT_MINIMIZED, false},
                   {kWindow, SDL_WINDOWEVENT_FOCUS_GAINED, true},
                   {kWindow, SDL_WINDOWEVENT_RESTORED, true}}},
        FocusCase{"AppInTheBackground",
                  {{SDL_APP_WILLENTERBACKGROUND, 0, false}, {SDL_APP_DIDENTERFOREGROUND, 0, true}}},
        FocusCase{"TheBackgroundOutlastsTheWindowsFocus",
                  {{SDL_APP_WILLENTERBACKGROUND, 0, false},
                   {kWindow, SDL_WINDOWEVENT_FOCUS_LOST, false},
                   {kWindow, SDL_WINDOWEVENT_FOCUS_GAINED, false},
                   {SDL_APP_DIDENTERFOREGROUND, 0, true}}},
        FocusCase{"OtherWindowEventsChangeNothing",
                  {{kWindow, SDL_WINDOWEVENT_RESIZED, true}, {kWindow, SDL_WINDOWEVENT_MOVED, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlEvents, ClosingTheWindowAsksToQuit) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  // A window event with no particular kind must not ask to quit; the request comes with SDL_QUIT,
  // which SDL sends when the last window is closed.
  Send(e);
  EXPECT_FALSE(platform.QuitRequested());
  e.type = SDL_QUIT;
  Send(e);
  EXPECT_TRUE(platform.QuitRequested());
}

TEST(SdlPlatformTest, DesktopFactsWithoutAWindow) {
  // SDL puts per-user data under XDG_DATA_HOME; a temporary one keeps the test out of $HOME.
  const std::string home = test::TempPath("xdg");
  // Must be set before the data folder is first asked for.
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  SdlPlatform p;
  EXPECT_FALSE(p.IsMobile());
  EXPECT_EQ(p.ScreenSize(), Vec2(0, 0));
  const std::string folder = p.DataFolder();
  ASSERT_FALSE(folder.empty());
  // The trailing slash lets a file name be appended directly.
  EXPECT_EQ(folder.back(), '/');
  EXPECT_EQ(folder.rfind(home, 0), 0u) << folder;
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // Asking again gives the same folder.
  EXPECT_EQ(p.DataFolder(), folder);
  EXPECT_FALSE(p.QuitRequested());
  // Quit records a request and returns; the process goes on.
  p.Quit();
  EXPECT_TRUE(p.QuitRequested());
}

}  // namespace
}  // namespace engine
