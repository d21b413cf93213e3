// The windowed frame loop stores what the saved game could not take once the other process lets go of
// the file, as the headless one does.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "backends/sdl/SdlApp.hpp"
#include "engine/prefs/Prefs.hpp"
#include "tests/support/Faults.hpp"
#include "tests/support/World.hpp"

namespace {

TEST(SavedGameWindow, TheWindowsFramesStoreWhatTheFileCouldNotTakeOnceItIsFree) {
  const std::filesystem::path path = test::TempPath("window.db");
  test::LockHolder other(path);  // started before this process opens the file or the window
  setenv("SDL_VIDEODRIVER", "x11", 0);
  engine::SdlApp app;
  engine::WindowOptions w;
  w.width = 640;
  w.height = 360;
  if (!app.Open(w)) GTEST_SKIP() << "no window can be opened here (run under xvfb-run): " << app.Error();
  engine::EngineOptions eo;
  eo.platform = &app.Platform();
  test::World world(eo, path);
  app.Attach(world.Engine());
  ASSERT_TRUE(other.Hold(-1));
  EXPECT_FALSE(engine::Prefs().SetInt("coins", 5));
  app.RunFrame(world.Engine());
  EXPECT_NE(engine::Prefs().Unsaved(), "");

  other.Release();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (!engine::Prefs().Unsaved().empty() && std::chrono::steady_clock::now() < until)
    app.RunFrame(world.Engine());
  EXPECT_EQ(engine::Prefs().Unsaved(), "");
  app.Detach(world.Engine());
}

}  // namespace
