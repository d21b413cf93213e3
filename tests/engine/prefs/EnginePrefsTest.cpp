// The storage game code reads and writes while an engine runs: the saved game the app opened and handed
// in, or one in memory; and the engine's end-of-frame retry of what the file could not take.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/Engine.hpp"
#include "engine/prefs/Prefs.hpp"
#include "tests/support/Faults.hpp"
#include "tests/support/World.hpp"

namespace {

engine::EngineOptions Handing(engine::PreferenceStorage& save) {
  engine::EngineOptions o;
  o.prefs = &save;
  return o;
}

TEST(EnginePrefs, GameCodeUsesTheSavedGameHandedInAndANestedEngineItsOwnInMemory) {
  const std::filesystem::path path = test::TempPath("handed.db");
  auto save = engine::OpenPrefs(path);
  {
    engine::Engine game(Handing(*save));
    EXPECT_EQ(&engine::Prefs(), save.get());
    EXPECT_TRUE(engine::Prefs().SetInt("coins", 5));
    {
      engine::Engine inner;
      EXPECT_NE(&engine::Prefs(), save.get());
      EXPECT_EQ(engine::Prefs().Path(), ":memory:");
      EXPECT_FALSE(engine::Prefs().HasKey("coins")) << "an engine without a saved game starts empty";
      EXPECT_TRUE(engine::Prefs().SetInt("coins", 7));
    }
    EXPECT_EQ(&engine::Prefs(), save.get()) << "the outer engine's storage is back once the inner one ends";

    // Another storage made active stands in for the engine's until let go, or until an engine starts.
    auto other = engine::OpenPrefs(":memory:");
    engine::UsePrefs(other.get());
    EXPECT_EQ(&engine::Prefs(), other.get());
    engine::UsePrefs(nullptr);
    EXPECT_EQ(&engine::Prefs(), save.get());
    engine::UsePrefs(other.get());
    {
      engine::Engine inner;
      EXPECT_EQ(engine::Prefs().Path(), ":memory:");
      EXPECT_NE(&engine::Prefs(), other.get());
    }
    EXPECT_EQ(&engine::Prefs(), save.get());
  }
  EXPECT_EQ(save->GetInt("coins", -1), 5) << "the app's storage outlives the engine with what it was given";
  save.reset();
  EXPECT_EQ(engine::OpenPrefs(path)->GetInt("coins", -1), 5);
}

// The write met another process's lock: the engine stores it at the end of a frame, trying at most once a
// second and only as frames run.
TEST(EnginePrefs, TheEngineStoresWhatTheFileCouldNotTakeAtTheEndOfAFrameOnceASecondHasPassed) {
  const std::filesystem::path path = test::TempPath("retry.db");
  test::LockHolder other(path);  // started before this process opens the file
  auto save = engine::OpenPrefs(path);
  {
    engine::Engine game(Handing(*save));
    ASSERT_TRUE(other.Hold(-1));
    EXPECT_FALSE(engine::Prefs().SetInt("coins", 5));
    game.Tick(1.0f / 60);  // a try that meets the lock
    EXPECT_NE(save->Unsaved(), "");
    other.Release();

    game.Tick(1.0f / 60);
    EXPECT_NE(save->Unsaved(), "") << "tried again within a second of the last try";
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_NE(save->Unsaved(), "") << "stored without a frame";
    game.Tick(1.0f / 60);
    EXPECT_EQ(save->Unsaved(), "");
  }
  save.reset();
  EXPECT_EQ(engine::OpenPrefs(path)->GetInt("coins", -1), 5);
}

}  // namespace
