// The game's own window on the real screen: where it opens, and the keys that switch it to
// fullscreen and back. Also run on a 1024 x 768 screen of its own (ctest window_fits_a_small_screen).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "backends/sdl/SdlApp.hpp"
#include "engine/input/Input.hpp"
#include "tests/support/World.hpp"

namespace {

using engine::ScreenRect;

std::string Text(const ScreenRect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

ScreenRect MainUsableArea() {
  SDL_Rect r{};
  EXPECT_EQ(SDL_GetDisplayUsableBounds(0, &r), 0) << SDL_GetError();
  return {r.x, r.y, r.w, r.h};
}

struct StoredCase {
  const char* name;
  std::optional<ScreenRect> remembered;
};

// With nothing stored, and with a stored place no screen here can hold, the window opens inside the
// main screen's usable area at the largest 16:9 size that fits it.
TEST(GameWindow, OpensInsideTheScreenAtTheLargest16x9SizeThatFits) {
  setenv("SDL_VIDEODRIVER", "x11", 0);
  const StoredCase rows[] = {{"nothing stored", std::nullopt},
                             {"stored beyond every screen", ScreenRect{30000, 200, 800, 450}},
                             {"stored larger than every screen", ScreenRect{0, 0, 16000, 9000}}};
  for (const StoredCase& row : rows) {
    SCOPED_TRACE(row.name);
    engine::SdlApp app;
    engine::WindowOptions w;
    w.remembered = row.remembered;
    if (!app.Open(w)) GTEST_SKIP() << "no window can be opened here (run under xvfb-run): " << app.Error();
    SDL_PumpEvents();
    const ScreenRect usable = MainUsableArea();
    const engine::WindowPlacement placed = app.Window().Placement();
    EXPECT_FALSE(placed.fullscreen);
    EXPECT_TRUE(usable.Contains(placed.rect)) << Text(placed.rect) << " is not inside " << Text(usable);
    EXPECT_EQ(placed.rect.width * 9, placed.rect.height * 16) << Text(placed.rect);
    EXPECT_TRUE(placed.rect.width + 16 > usable.width || placed.rect.height + 9 > usable.height)
        << Text(placed.rect) << " could be larger inside " << Text(usable);
    const engine::Vec2 size = app.Window().WindowSize();
    EXPECT_EQ(size.x, static_cast<float>(placed.rect.width));
    EXPECT_EQ(size.y, static_cast<float>(placed.rect.height));
  }
}

struct KeyProbe : engine::Component {
  bool sawEnter = false;
  void Update() override { sawEnter = sawEnter || engine::Input::GetKeyDown(engine::Key::Enter); }
};

struct KeyCase {
  const char* name;
  SDL_Keycode key;
  Uint16 mod;
  Uint8 repeat;
  bool switches;
};

// Each press of F11 or Alt+Enter switches between desktop fullscreen and the window as it was;
// the game never sees them. Plain Enter and held-down repeats switch nothing.
TEST(GameWindow, F11AndAltEnterSwitchFullscreenAndBack) {
  setenv("SDL_VIDEODRIVER", "x11", 0);
  engine::SdlApp app;
  engine::WindowOptions w;
  w.width = 640;
  w.height = 360;
  if (!app.Open(w)) GTEST_SKIP() << "no window can be opened here (run under xvfb-run): " << app.Error();
  engine::EngineOptions eo;
  eo.platform = &app.Platform();
  test::World world(eo);
  app.Attach(world.Engine());
  KeyProbe& probe = world.Engine().CreateObject("probe").AddComponent<KeyProbe>();
  app.RunFrame(world.Engine());
  const engine::WindowPlacement windowed = app.Window().Placement();
  ASSERT_FALSE(windowed.fullscreen);

  const KeyCase rows[] = {{"F11", SDLK_F11, KMOD_NONE, 0, true},
                          {"F11 again", SDLK_F11, KMOD_NONE, 0, true},
                          {"left Alt+Enter", SDLK_RETURN, KMOD_LALT, 0, true},
                          {"held F11 repeating", SDLK_F11, KMOD_NONE, 1, false},
                          {"right Alt+keypad Enter", SDLK_KP_ENTER, KMOD_RALT, 0, true},
                          {"Enter", SDLK_RETURN, KMOD_NONE, 0, false}};
  bool fullscreen = false;
  for (const KeyCase& row : rows) {
    SCOPED_TRACE(row.name);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(app.Window().Handle());
    e.key.keysym.sym = row.key;
    e.key.keysym.mod = row.mod;
    e.key.repeat = row.repeat;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    probe.sawEnter = false;
    app.RunFrame(world.Engine());
    fullscreen = fullscreen != row.switches;
    const engine::WindowPlacement now = app.Window().Placement();
    EXPECT_EQ(now.fullscreen, fullscreen);
    EXPECT_EQ((SDL_GetWindowFlags(app.Window().Handle()) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                  SDL_WINDOW_FULLSCREEN_DESKTOP,
              fullscreen);
    // The place to come back to stays the window's own.
    EXPECT_EQ(now.rect, windowed.rect) << Text(now.rect);
    EXPECT_EQ(probe.sawEnter, row.key != SDLK_F11 && !row.switches);
  }
  app.Detach(world.Engine());
}

}  // namespace
