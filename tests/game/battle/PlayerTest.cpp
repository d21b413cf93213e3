/*
 * Runs the player in small simulated scenes and checks movement, firing, victory and contact
 * damage from the outside. Each test loads a scene as text, queues pointer events, steps the world
 * and then reads transforms, counts or animator state. Queued input is always followed by a step
 * before its effect is read. The contact tests add a run and a walking enemy to the same player
 * scene, and set the static current mission that scales the damage.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "game/battle/BulletController.hpp"
#include "game/battle/EnemyController.hpp"
#include "game/battle/PlayerController.hpp"
#include "game/battle/WeaponController.hpp"
#include "game/missions/MissionsGamePlay.hpp"
#include "tests/support/World.hpp"

using game::PlayerController;

namespace {

// The player prefab of the game with a camera to follow and the input reader.
constexpr const char* kLane = R"({"objects": [
  {"name": "Input", "components": [{"type": "InputManager"}]},
  {"name": "Main Camera", "position": [0, 5, -7]},
  {"prefab": "prefabs/player.json", "name": "Player",
   "set": {"PlayerController": {"CameraTransform": "/Main Camera"}, "WeaponController": {"shootingRange": 1000}}}]})";

int CountNamed(test::World& w, const std::string& name) {
  int n = 0;
  w.Engine().ForEachObject([&](engine::GameObject& o) { n += o.Name() == name; }, true);
  return n;
}

class Player : public ::testing::Test {
 protected:
  void SetUp() override {
    world.LoadSceneText(kLane);
    world.Step();
  }
  PlayerController& P() { return world.Get<PlayerController>("Player"); }
  // The x positions used are 0 for the left, 960 for the centre without movement and 1920 for full
  // speed right. The pointer stays down until Release, so one call keeps steering and firing over
  // many frames.
  void Hold(float x) { engine::Input::State().QueuePointerDown({x, 300}); }
  void Release() { engine::Input::State().QueuePointerUp({0, 300}); }
  test::World world;
};

TEST_F(Player, SlidesWithinItsBoundsAndTheCameraFollows) {
  Hold(1920);  // full speed right: 5 units a second
  // Half a second at 5 units a second gives 2.5. The tolerance of 0.1 covers about one frame of
  // travel, 5 / 60 = 0.083.
  world.StepSeconds(0.5f);
  EXPECT_NEAR(P().GetTransform().Position().x, 2.5f, 0.1f);
  const float camX = world.Get("Main Camera").GetTransform().Position().x;
  EXPECT_GT(camX, 0.5f);
  // Being strictly between 0.5 and 2.5 shows the camera easing after the player, neither standing
  // still nor snapping to it.
  EXPECT_LT(camX, 2.5f);
  // Without the bound, three more seconds would carry the player to about 17.5. The time also lets
  // the camera settle.
  world.StepSeconds(3);
  EXPECT_FLOAT_EQ(P().GetTransform().Position().x, 4);  // stays at the right bound
  EXPECT_NEAR(world.Get("Main Camera").GetTransform().Position().x, 4, 0.05f);
  EXPECT_FLOAT_EQ(world.Get("Main Camera").GetTransform().Position().y, 5);
  engine::Input::State().QueuePointerMove({0, 300});
  world.StepSeconds(4);
  EXPECT_FLOAT_EQ(P().GetTransform().Position().x, -4);
}

TEST_F(Player, HeldPointerFiresAtTheRateOfTheAttackClip) {
  const float rate = world.Get<game::WeaponController>("Player").shootingRate;  // 1.6 in the prefab
  Hold(960);  // the centre: fires without moving
  const int frames = 300;
  world.Step(frames);
  // The attack clip is 0.5 s long with its shot 0.04 s in, played at AttackSpeed.
  const float clipTime = frames / 60.0f * rate;
  // 300 frames are 5 s, at rate 1.6 that is 8 s of clip time; (8 - 0.04) / 0.5 = 15.92 is cut to
  // 15, plus the first shot makes 16. The checks accept 15 or 16.
  const int expected = static_cast<int>((clipTime - 0.04f) / 0.5f) + 1;
  const int shots = CountNamed(world, "Bullet");
  EXPECT_GE(shots, expected - 1);
  EXPECT_LE(shots, expected);
  EXPECT_FLOAT_EQ(P().GetTransform().Position().x, 0);
  Release();
  // Two seconds would bring about six more shots if firing went on.
  world.Step(120);
  EXPECT_LE(CountNamed(world, "Bullet"), shots + 1);  // the layer stops: at most one more in flight
}

TEST(PlayerWithoutAnimator, HoldingFireShootsNothing) {
  test::World world;
  world.LoadSceneText(R"({"objects": [
    {"name": "Input", "components": [{"type": "InputManager"}]},
    {"name": "Player", "components": [{"type": "PlayerController"},
      {"type": "WeaponController", "bulletPrefab": "prefabs/bullet.json", "bulletSpawnPoint": "."}]}]})");
  engine::Input::State().QueuePointerDown({960, 300});
  world.StepSeconds(3);
  EXPECT_EQ(CountNamed(world, "Bullet"), 0);
  world.Get<PlayerController>("Player").LevelWinEffect();  // no animator: must not crash
  EXPECT_TRUE(world.Get<PlayerController>("Player").GameFinish);
}

TEST_F(Player, VictoryStopsInputAndSetsTheAnimator) {
  Hold(1920);
  world.Step(10);
  P().LevelWinEffect();
  const float x = P().GetTransform().Position().x;
  // The pointer is still held right, and ten frames moved the player only about 0.8 units, so
  // standing still here cannot come from the bound at 4.
  world.StepSeconds(1);
  EXPECT_FLOAT_EQ(P().GetTransform().Position().x, x);
  engine::Animator& a = world.Get<engine::Animator>("Player");
  EXPECT_EQ(a.GetLayerWeight(1), 0);
  EXPECT_FALSE(a.GetBool("Attack"));
  EXPECT_EQ(a.GetFloat("CurrentInput"), 0);
  EXPECT_EQ(a.CurrentStateName(0), "Win");
}

// Contact damage: an enemy walking into the character, in the mission a run is playing.
class Contact : public Player {
 protected:
  void SetUp() override {
    Player::SetUp();
    world.InstantiateText(R"({"name": "Run", "components": [{"type": "MissionsGamePlay"}]})");
    engine::Log::SetEcho(false);
    world.Step();  // the run has no catalogue here: it logs that and waits
    engine::Log::SetEcho(true);
    mission.index = 2;
    // Set after the step, so nothing the run does in its first frame can replace it.
    game::MissionsGamePlay::CurrentMissionObject = &mission;
  }
  game::EnemyController& Walker(int damage) {
    engine::GameObject& e =
        world.InstantiateText(R"({"name": "Walker", "rotation": [0, 180, 0], "position": [0, 0, 3],
      "components": [{"type": "EnemyController", "Speed": 3, "healthText": "./Label"},
                     {"type": "BoxCollider", "center": [0, 0.9, 0], "size": [0.8, 1.8, 0.8]}],
      "children": [{"name": "Label", "components": [{"type": "TextMesh"}]}]})");
    auto& enemy = *e.GetComponent<game::EnemyController>();
    enemy.DamagePlayer = damage;
    return enemy;
  }
  // A member because CurrentMissionObject gets its address, which must stay valid while the test
  // body steps the world.
  game::MissionObject mission;
};

TEST_F(Contact, DamageGrowsWithTheMissionIndexAndTheEnemyWalksOn) {
  auto& enemy = Walker(10);
  engine::Ref<engine::GameObject> walker(enemy.Owner());
  world.StepSeconds(2);
  // Health starts at 100, so losing exactly 20 also shows that one pass hurts once, however many
  // frames the bodies overlap.
  EXPECT_EQ(P().Health, 80);  // 10 + 5 x 2
  EXPECT_TRUE(P().Alive);
  ASSERT_TRUE(walker);
  EXPECT_LT(walker->GetTransform().Position().z, -2);  // through the character and on
}

TEST_F(Contact, DamageBeyondHealthKillsAndStopsInput) {
  // The hit is 500 + 5 x 2 = 510 against 100 health, so the result must be held at 0.
  Walker(500);
  world.StepSeconds(2);
  EXPECT_EQ(P().Health, 0);
  EXPECT_FALSE(P().Alive);
  EXPECT_EQ(world.Get<engine::Animator>("Player").CurrentStateName(0), "Die");
  Hold(1920);
  world.StepSeconds(1);
  EXPECT_FLOAT_EQ(P().GetTransform().Position().x, 0);
}

TEST_F(Contact, NoCurrentMissionNoDamage) {
  game::MissionsGamePlay::CurrentMissionObject = nullptr;
  Walker(10);
  world.StepSeconds(2);
  EXPECT_EQ(P().Health, 100);
}

}  // namespace
