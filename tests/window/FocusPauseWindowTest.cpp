#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "backends/sdl/SdlApp.hpp"
#include "tests/e2e/MissionFixture.hpp"

namespace {

// Windows of tests running beside this one on the same X server take the real focus at any
// time; only the focus events this test sends (marked in data1) may reach the game.
constexpr Sint32 kSentByTest = 0x6a7e;

int SDLCALL OnlySentFocusEvents(void*, SDL_Event* e) {
  if (e->type != SDL_WINDOWEVENT) return 1;
  switch (e->window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_MINIMIZED:
      return e->window.data1 == kSentByTest;
    default:
      return 1;
  }
}

// The real gameplay scene in a real window: SDL's own focus-lost event opens the pause panel.
TEST(FocusPauseWindow, LosingTheWindowsFocusOpensThePausePanel) {
  setenv("SDL_VIDEODRIVER", "x11", 0);
  engine::SdlApp app;
  engine::WindowOptions o;
  o.width = 640;
  o.height = 360;
  if (!app.Open(o)) GTEST_SKIP() << "no window can be opened here (run under xvfb-run): " << app.Error();
  SDL_SetEventFilter(OnlySentFocusEvents, nullptr);
  SDL_FilterEvents(OnlySentFocusEvents, nullptr);
  engine::EngineOptions eo = e2e::GameOptions();
  eo.platform = &app.Platform();
  test::World world(eo);
  app.Attach(world.Engine());
  game::MissionsGamePlay::SetCurrentMissionIndex(0);
  world.Engine().LoadScene("Game");
  for (int i = 0; i < 5; ++i) app.RunFrame(world.Engine());
  ASSERT_TRUE(game::GamePlayManager::INSTENCE);
  game::GamePlayManager& manager = *game::GamePlayManager::INSTENCE;
  ASSERT_FALSE(manager.IsPaused);

  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(app.Window().Handle());
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  e.window.data1 = kSentByTest;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  app.RunFrame(world.Engine());
  EXPECT_TRUE(manager.IsPaused);
  EXPECT_TRUE(manager.PauseUI && manager.PauseUI->ActiveInHierarchy());
  EXPECT_EQ(engine::Time::TimeScale(), 0);

  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  for (int i = 0; i < 3; ++i) app.RunFrame(world.Engine());
  EXPECT_TRUE(manager.IsPaused);  // still waiting for the player
  app.Detach(world.Engine());
  SDL_SetEventFilter(nullptr, nullptr);
}

}  // namespace
