// The windowed frame loop stores what the saved game could not take once the other process lets go of
// the file, as the headless one does.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/prefs/Prefs.hpp"
#include "tests/support/Faults.hpp"
#include "tests/window/GlWindow.hpp"

namespace {

TEST(SavedGameWindow, TheWindowsFramesStoreWhatTheFileCouldNotTakeOnceItIsFree) {
  const std::filesystem::path path = test::TempPath("window.db");
  test::LockHolder other(path);  // started before this process opens the file or the window
  engine::SdlApp app;
  std::string error;
  const auto world =
      engine::OpenShapedWorld(app, {"small", engine::kWidth, engine::kHeight}, {}, error, path);
  if (!world) GTEST_SKIP() << error;
  ASSERT_TRUE(other.Hold(-1));
  EXPECT_FALSE(engine::Prefs().SetInt("coins", 5));
  app.RunFrame(world->Engine());
  EXPECT_NE(engine::Prefs().Unsaved(), "");

  other.Release();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (!engine::Prefs().Unsaved().empty() && std::chrono::steady_clock::now() < until)
    app.RunFrame(world->Engine());
  EXPECT_EQ(engine::Prefs().Unsaved(), "");
  app.Detach(world->Engine());
}

}  // namespace
