/*
 * Checks bullets against enemies by stepping a small simulated world frame by frame. The fixture
 * supplies one gun, and its helpers place prefab bullets and enemies at exact positions, so a test
 * decides which of them overlap. Damage is set on the gun, and results are read after stepping
 * from health, label text, death callbacks and whether handles or named objects still exist.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.hpp"
#include "engine/render/TextMesh.hpp"
#include "engine/scene/AssetDatabase.hpp"
#include "engine/scene/Prefab.hpp"
#include "game/battle/BulletController.hpp"
#include "game/battle/EnemyController.hpp"
#include "game/battle/WeaponController.hpp"
#include "tests/support/World.hpp"

using game::BulletController;
using game::EnemyController;

namespace {

class Battle : public ::testing::Test {
 protected:
  void SetUp() override {
    gun = &world.Engine().CreateObject("Gun").AddComponent<game::WeaponController>();
    gun->damage = 10;
  }
  // A bullet fired from `at` along +z, as the gun fires them.
  engine::Ref<BulletController> Fire(engine::Vec3 at, float speed = 20, float range = 100) {
    auto prefab = engine::Assets().Load<engine::Prefab>("prefabs/bullet.json");
    engine::GameObject& b = engine::Instantiate(*prefab, at, engine::QuatIdentity());
    auto* bullet = b.GetComponent<BulletController>();
    bullet->InitializeBullet(speed, range, gun);
    return bullet;
  }
  // Turned 180 degrees, the enemy faces -z, towards oncoming bullets; at the default speed of 0 it
  // stays where it was put. The result is a plain reference, so don't use it after a step that may
  // destroy the enemy.
  EnemyController& Enemy(engine::Vec3 at, float speed = 0) {
    auto prefab = engine::Assets().Load<engine::Prefab>("prefabs/enemy_grunt.json");
    auto& e =
        *engine::Instantiate(*prefab, at, engine::QuatFromEuler({0, 180, 0})).GetComponent<EnemyController>();
    e.Speed = speed;
    return e;
  }
  test::World world;
  game::WeaponController* gun = nullptr;
};

TEST_F(Battle, BulletVanishesOnTheFrameItHasFlownItsRange) {
  for (float range : {10.0f, 100.0f}) {
    auto bullet = Fire({0, 1, 0}, 10, range);
    float last = 0;
    int frames = 0;
    // The cap of 2000 frames ends the loop if the bullet never vanishes; the longer range needs
    // about 100 / 10 * 60 + 1 = 601.
    while (bullet && frames < 2000) {
      // Read before stepping, because the bullet may be gone afterwards.
      last = bullet->distanceTraveled;
      world.Step();
      ++frames;
    }
    EXPECT_FALSE(bullet);
    EXPECT_LT(last, range);                       // the frame before: still short of it
    EXPECT_NEAR(frames, range / 10 * 60 + 1, 2);  // start frame + about range/speed seconds
  }
}

TEST_F(Battle, ZeroRangeBulletGoesOnItsFirstFrame) {
  auto bullet = Fire({0, 1, 0}, 10, 0);
  world.Step();
  EXPECT_FALSE(bullet);
}

TEST_F(Battle, TenHitsOfTenKillAHundredCountingDown) {
  EnemyController& enemy = Enemy({0, 0, 5});
  // Tells whether the enemy still exists after the tenth hit, when the plain reference may no
  // longer be used.
  engine::Ref<EnemyController> ref(enemy);
  int deaths = 0;
  enemy.OnDie.Add([&](EnemyController& e) {
    ++deaths;
    EXPECT_EQ(&e, &enemy);
  });
  world.Step();
  EXPECT_EQ(enemy.healthText->text, "100");
  for (int hit = 1; hit <= 10; ++hit) {
    Fire({0, 1, 5});
    world.Step();
    if (hit < 10) {
      ASSERT_TRUE(ref);
      EXPECT_EQ(enemy.healthText->text, std::to_string(100 - 10 * hit));
    }
  }
  EXPECT_EQ(deaths, 1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(world.PlayCount("enemy_death"), 1);
}

TEST_F(Battle, ABulletHitsOnlyTheFirstEnemyItTouches) {
  EnemyController& a = Enemy({0, 0, 5});
  EnemyController& b = Enemy({0, 0, 5.2f});  // both overlap the bullet in the same frame
  world.Step();
  Fire({0, 1, 5.1f});
  world.Step(2);
  // Two enemies of 100 minus one hit of 10; the sum leaves open which of them was struck.
  EXPECT_EQ(a.Health + b.Health, 190);
}

TEST_F(Battle, DamageBeyondHealthKillsOnceAndLeavesZero) {
  gun->damage = 250;
  EnemyController& e = Enemy({0, 0, 5});
  int deaths = 0;
  e.OnDie.Add([&](EnemyController& dying) {
    ++deaths;
    EXPECT_EQ(dying.Health, 0);
    EXPECT_FALSE(dying.Alive);
  });
  world.Step();
  Fire({0, 1, 5});
  Fire({0, 1, 5});  // a second bullet in the same frame finds it dying
  world.Step();
  EXPECT_EQ(deaths, 1);
}

TEST_F(Battle, EnemyWalksForwardAtItsSpeedWithMatchingAnimation) {
  EnemyController& e = Enemy({0, 0, 20}, 4);
  world.Step();
  const float z = e.GetTransform().Position().z;
  world.StepSeconds(1);
  // Walking towards -z lowers z, so the start minus the end is the distance covered.
  EXPECT_NEAR(z - e.GetTransform().Position().z, 4, 0.1f);
  EXPECT_FLOAT_EQ(world.Get<engine::Animator>("Grunt").Speed(), 2);
}

TEST_F(Battle, DeathEffectIsRemovedTwoSecondsLater) {
  gun->damage = 100;
  Enemy({0, 0, 5});
  world.Step();
  Fire({0, 1, 5});
  world.Step();
  ASSERT_NE(world.Find("EnemyBurst"), nullptr);
  // Checks at 1.9 and then 2.1 seconds bracket the two-second lifetime.
  world.StepSeconds(1.9f);
  EXPECT_NE(world.Find("EnemyBurst"), nullptr);
  world.StepSeconds(0.2f);
  EXPECT_EQ(world.Find("EnemyBurst"), nullptr);
}

}  // namespace
