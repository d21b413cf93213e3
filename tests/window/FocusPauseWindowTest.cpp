#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "backends/sdl/SdlApp.hpp"
#include "engine/scene/SceneManager.hpp"
#include "tests/e2e/MissionFixture.hpp"

namespace {

// Windows of tests running beside this one on the same X server take the real focus at any
// time; only the window events this test sends (marked in data1) that tell of focus or of the
// window's being on screen may reach the game.
constexpr Sint32 kSentByTest = 0x6a7e;

int SDLCALL OnlySentFocusEvents(void*, SDL_Event* e) {
  if (e->type != SDL_WINDOWEVENT) return 1;
  switch (e->window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_HIDDEN:
      return e->window.data1 == kSentByTest;
    default:
      return 1;
  }
}

// The real gameplay scene in a real window, fed SDL's own window events.
class FocusPauseWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "x11", 0);
    engine::WindowOptions o;
    o.width = 640;
    o.height = 360;
    if (!app.Open(o)) GTEST_SKIP() << "no window can be opened here (run under xvfb-run): " << app.Error();
    SDL_SetEventFilter(OnlySentFocusEvents, nullptr);
    SDL_FilterEvents(OnlySentFocusEvents, nullptr);
    engine::EngineOptions eo = e2e::GameOptions();
    eo.platform = &app.Platform();
    world = std::make_unique<test::World>(eo);
    app.Attach(world->Engine());
    game::MissionsGamePlay::SetCurrentMissionIndex(0);
    engine::SceneManager::LoadScene("Game");
    Frames(5);
    ASSERT_TRUE(game::GamePlayManager::INSTENCE);
    ASSERT_FALSE(Manager().IsPaused);
  }
  void TearDown() override {
    if (world) app.Detach(world->Engine());
    SDL_SetEventFilter(nullptr, nullptr);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app.RunFrame(world->Engine());
  }
  void Send(Uint8 windowEvent) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(app.Window().Handle());
    e.window.event = windowEvent;
    e.window.data1 = kSentByTest;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  game::GamePlayManager& Manager() { return *game::GamePlayManager::INSTENCE; }

  engine::SdlApp app;
  std::unique_ptr<test::World> world;
};

// SDL's own focus-lost event opens the pause panel.
TEST_F(FocusPauseWindow, LosingTheWindowsFocusOpensThePausePanel) {
  Send(SDL_WINDOWEVENT_FOCUS_LOST);
  Frames(1);
  EXPECT_TRUE(Manager().IsPaused);
  EXPECT_TRUE(Manager().PauseUI && Manager().PauseUI->ActiveInHierarchy());
  EXPECT_EQ(engine::Time::TimeScale(), 0);

  Send(SDL_WINDOWEVENT_FOCUS_GAINED);
  Frames(3);
  EXPECT_TRUE(Manager().IsPaused);  // still waiting for the player
}

// Minimised and restored the way X11 without a window manager does it: unmapped and mapped
// again, with no focus event either way.
TEST_F(FocusPauseWindow, AfterMinimiseAndRestoreTheNextMissionStartsRunning) {
  Send(SDL_WINDOWEVENT_HIDDEN);
  Send(SDL_WINDOWEVENT_MINIMIZED);
  Frames(1);
  EXPECT_TRUE(Manager().IsPaused) << "minimising pauses";
  Send(SDL_WINDOWEVENT_SHOWN);
  Send(SDL_WINDOWEVENT_RESTORED);
  Frames(3);
  EXPECT_TRUE(Manager().IsPaused) << "the player resumes, not the window";
  EXPECT_TRUE(engine::Input::HasFocus());

  Manager().RestartLevel();
  Frames(3);
  ASSERT_TRUE(game::GamePlayManager::INSTENCE);
  EXPECT_FALSE(Manager().IsPaused);
  EXPECT_FALSE(Manager().PauseUI && Manager().PauseUI->ActiveInHierarchy());
  EXPECT_EQ(engine::Time::TimeScale(), 1);
}

}  // namespace
