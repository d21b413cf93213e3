// While the saved game cannot take the player's progress (another process holds its file), the menu and
// the battle say so and the game goes on; once it is stored, the notice goes.
#include <chrono>
#include <filesystem>

#include "engine/prefs/Prefs.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/persistence/CurrencyManagement.hpp"
#include "tests/e2e/MissionFixture.hpp"
#include "tests/support/Faults.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

TEST(UnsavedNotice, TheMenuAndTheBattleSayProgressIsNotSavedUntilItIsStored) {
  for (const engine::SceneEntry& entry : game::BuildList()) {
    const std::string& scene = entry.name;
    SCOPED_TRACE(scene);
    const fs::path path = test::TempPath(scene + ".db");
    test::LockHolder other(path);  // started before the game opens the file
    test::World world(GameOptions(), path);
    engine::SceneManager::LoadScene(scene);
    world.StepSeconds(1);
    engine::GameObject& notice = world.Get("UnsavedNotice");
    EXPECT_FALSE(notice.ActiveInHierarchy()) << "shown while everything is stored";

    ASSERT_TRUE(other.Hold(-1));
    game::CurrencyManagement::Add(game::Currencies::Money, 100);
    world.StepSeconds(1);
    EXPECT_TRUE(notice.ActiveInHierarchy()) << "progress the file does not take goes unmentioned";
    const engine::Text* label = notice.GetComponentInChildren<engine::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Progress is not being saved");

    // The game tries again about once a second of real time, as it plays.
    other.Release();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (notice.ActiveInHierarchy() && std::chrono::steady_clock::now() < until) world.Step();
    EXPECT_EQ(engine::Prefs().Unsaved(), "");
    EXPECT_FALSE(notice.ActiveInHierarchy()) << "still shown once everything is stored";
  }
}

}  // namespace
}  // namespace e2e
