// The mission a player picks on the real menu's missions screen is the one the battle plays,
// also when the pick lands while the list is still being built.
#include <gtest/gtest.h>

#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/missions/MissionUITile.hpp"
#include "game/missions/MissionsGamePlay.hpp"
#include "game/missions/MissionsUIManager.hpp"
#include "tests/game/shell/MenuFixture.hpp"

namespace {

using game::MissionsGamePlay;

struct Choice {
  const char* name;
  int stored;  // "currentMission" before the screen opens
  int tapped;  // the tile tapped 0.8 s after opening, or -1 for none
  int played;  // the mission the details panel ends on and the battle plays
};

class MissionChoice : public menu::MenuScene, public ::testing::WithParamInterface<Choice> {
 protected:
  engine::GameObject& Screen() { return world.Get("Missions"); }
  game::MissionsList& Catalogue() { return *world.Get<game::MissionsUIManager>("Missions").missionsList; }
  engine::GameObject* Tile(size_t position) {
    size_t seen = 0;
    for (engine::Transform* c : menu::Under(Screen(), "MissionGrid")->GetTransform().Children())
      if (!c->Owner().PendingDestroy() && seen++ == position) return &c->Owner();
    return nullptr;
  }
};

TEST_P(MissionChoice, TheListEndsOnThePlayersPickOrTheStoredMissionAndStartPlaysIt) {
  const Choice& c = GetParam();
  for (int m = 0; m <= 5; ++m) game::PrefsStore::SetBool(game::MissionsList::LockKey(m), false);
  MissionsGamePlay::SetCurrentMissionIndex(c.stored);
  OpenAsReturningPlayer();
  Click("PlayButton");
  ASSERT_TRUE(Screen().ActiveInHierarchy());
  if (c.tapped >= 0) {
    world.StepSeconds(0.8f);
    engine::GameObject* tile = Tile(static_cast<size_t>(c.tapped));
    ASSERT_TRUE(tile) << "tile " << c.tapped << " is listed within a second";
    world.Click(*tile);
  }
  world.StepSeconds(3.5f);  // past the end of the build

  const game::MissionObject& expected = Catalogue().Missions[static_cast<size_t>(c.played)];
  EXPECT_EQ(world.Get<engine::Text>("MissionTitle").text, expected.MissionTitle);
  for (size_t p = 0; p < Catalogue().Missions.size(); ++p) {
    const game::MissionUITile* tile = Tile(p)->GetComponent<game::MissionUITile>();
    EXPECT_EQ(tile->Selection->color == tile->SelectedColor, static_cast<int>(p) == c.played) << "tile " << p;
  }
  world.Click(*menu::Under(Screen(), "StartButton"));
  EXPECT_EQ(MissionsGamePlay::CurrentMissionIndex(), c.played);
  ASSERT_TRUE(StepUntil([&] {
    return world.Engine().ActiveScene().Name() == "Game" && MissionsGamePlay::INSTENCE &&
           MissionsGamePlay::INSTENCE->CurrentMission;
  }));
  EXPECT_EQ(MissionsGamePlay::INSTENCE->CurrentMission->MissionTitle, expected.MissionTitle);
  EXPECT_EQ(MissionsGamePlay::CurrentMissionIndex(), c.played);
}

INSTANTIATE_TEST_SUITE_P(Menu, MissionChoice,
                         ::testing::Values(Choice{"TapDuringTheBuild", 0, 3, 3},
                                           Choice{"TapOverAStoredMission", 5, 3, 3},
                                           Choice{"NoTapTheStoredMission", 3, -1, 3},
                                           Choice{"NoTapStoredBeyondTheCatalogue", 40, -1, 0}),
                         [](const ::testing::TestParamInfo<Choice>& i) { return std::string(i.param.name); });

}  // namespace
