#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/render/LensFlare.hpp"
#include "engine/render/SceneLighting.hpp"
#include "game/battle/CCSettingsChanger.hpp"
#include "game/battle/EnemyController.hpp"
#include "game/battle/IndicatorController.hpp"
#include "game/battle/KindgomEntriesCounter.hpp"
#include "game/missions/MissionsGamePlay.hpp"
#include "tests/support/World.hpp"

namespace {

TEST(Indicator, TriangleWaveFromTheDesignedBrightnessUpwardsFrozenWhilePaused) {
  test::World world;
  world.LoadSceneText(R"({"objects": [{"prefab": "prefabs/indicator.json", "name": "Light"}]})");
  auto& flare = world.Get<engine::LensFlare>("Light");
  world.Step();  // first frame: takes 0.5 and starts upwards
  float peak = 0, trough = 1, last = flare.brightness;
  int turns = 0;
  bool rising = true;
  for (int f = 0; f < 120; ++f) {  // 2 seconds at speed 1: up to 1, down to 0.2, up again
    world.Step();
    const float b = flare.brightness;
    if (rising && b < last) rising = false, ++turns;
    if (!rising && b > last) rising = true, ++turns;
    peak = std::max(peak, b);
    trough = std::min(trough, b);
    last = b;
  }
  EXPECT_FLOAT_EQ(peak, 1);
  EXPECT_FLOAT_EQ(trough, 0.2f);
  EXPECT_EQ(turns, 2);
  engine::Time::SetTimeScale(0);
  world.StepSeconds(1);
  EXPECT_FLOAT_EQ(flare.brightness, last);
}

TEST(Indicator, BottomToTopTakesPointEightSecondsAtSpeedOne) {
  test::World world;
  world.LoadSceneText(R"({"objects": [{"name": "Light", "components": [
      {"type": "LensFlare", "brightness": 0.2}, {"type": "IndicatorController"}]}]})");
  world.Step();
  world.Step(47);
  EXPECT_LT(world.Get<engine::LensFlare>("Light").brightness, 1);
  world.Step();  // 48 frames = 0.8 s
  EXPECT_FLOAT_EQ(world.Get<engine::LensFlare>("Light").brightness, 1);
}

TEST(IntensityChanger, RestoresTheIntensityFoundWhenEnabled) {
  test::World world;
  world.LoadSceneText(R"({"objects": [
      {"name": "Lighting", "components": [{"type": "SceneLighting", "ambientIntensity": 1}]},
      {"name": "Cave", "active": false, "components": [{"type": "CCSettingsChanger", "targetIntensity": 0.3}]}]})");
  auto& lighting = world.Get<engine::SceneLighting>("Lighting");
  lighting.ambientIntensity = 0.8f;
  world.Get("Cave").SetActive(true);
  EXPECT_FLOAT_EQ(lighting.ambientIntensity, 0.3f);
  lighting.ambientIntensity = 0.5f;  // something else changes it meanwhile
  world.Get("Cave").SetActive(false);
  EXPECT_FLOAT_EQ(lighting.ambientIntensity, 0.8f);
}

// An enemy is a kill or an entry: the gate removes an enemy that walks in and the run counts it
// once, while one already dying there (killed in the same frame) is left to its death.
TEST(Gate, RemovesEachEnemyThatEntersAndTheRunCountsItOnce) {
  test::World world;
  world.LoadSceneText(R"({"objects": [
      {"name": "Run", "components": [{"type": "MissionsGamePlay"}]},
      {"prefab": "prefabs/kingdom_gate.json", "name": "Gate", "position": [0, 0, -2]},
      {"name": "Crate", "position": [0, 0, 0], "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]}]})");
  engine::Log::SetEcho(false);
  world.Step();  // the run has no catalogue here: it logs that and waits
  engine::Log::SetEcho(true);
  game::MissionObject mission;
  mission.MaxEntriesToFail = 5;
  auto& run = world.Get<game::MissionsGamePlay>("Run");
  run.CurrentMission = &mission;
  game::MissionsGamePlay::CurrentMissionObject = &mission;
  const auto enemy = [&](engine::Vec3 at) {
    engine::GameObject& o = world.InstantiateText(R"({"name": "E", "rotation": [0, 180, 0],
        "components": [{"type": "EnemyController", "Speed": 2, "healthText": "./L"},
                       {"type": "BoxCollider", "center": [0, 0.9, 0], "size": [0.8, 1.8, 0.8]}],
        "children": [{"name": "L", "components": [{"type": "TextMesh"}]}]})");
    o.GetTransform().SetPosition(at);
    return engine::Ref<game::EnemyController>(o.GetComponent<game::EnemyController>());
  };
  const auto walker = enemy({0, 0, 1});
  world.StepSeconds(3);  // walks into the gate
  EXPECT_FALSE(walker.Get()) << "still walking at z " << walker->GetTransform().Position().z;
  EXPECT_EQ(run.EnteriesCount, 1);
  const auto dying = enemy({3, 0, -2});
  dying->Alive = false;
  world.Step(3);
  EXPECT_TRUE(dying.Get());
  EXPECT_EQ(run.EnteriesCount, 1);
  world.Get("Crate").GetTransform().SetPosition({0, 1, -2});  // a non-enemy in the gate is ignored
  world.Step(3);
  EXPECT_EQ(run.EnteriesCount, 1);
  EXPECT_TRUE(world.Find("Crate"));
}

}  // namespace
