#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/physics/Collider.hpp"
#include "engine/scene/AssetDatabase.hpp"
#include "engine/scene/Prefab.hpp"
#include "game/battle/EnemyController.hpp"
#include "game/battle/WeaponController.hpp"
#include "tests/support/World.hpp"

using game::EnemyController;

namespace {

// (enemy prefab, frames per second)
using Row = std::tuple<const char*, int>;

class BulletsAtFrameRate : public ::testing::TestWithParam<Row> {};

// One shot per lane from the player's own gun at an enemy walking towards it, with a second enemy
// close behind the first. Lanes differ in how far away the enemy starts (a fraction of one
// frame's flight apart, so that every phase of frame against contact comes up) and in how far to
// the side the bullet passes: through the middle, grazing just inside the edge, and just outside.
TEST_P(BulletsAtFrameRate, EveryShotThatCrossesAnEnemyHitsItAndOnlyIt) {
  const auto [enemyName, fps] = GetParam();
  test::World world;
  world.Runner().SetFrameSeconds(1.0f / static_cast<float>(fps));
  world.LoadSceneText(R"({"objects": [{"prefab": "prefabs/player.json", "name": "Player"}]})");
  auto& gun = world.Get<game::WeaponController>("Player");
  engine::Transform& player = world.Get("Player").GetTransform();
  const engine::Transform& muzzle = *gun.bulletSpawnPoint;
  auto enemyPrefab = engine::Assets().Load<engine::Prefab>(std::string("prefabs/") + enemyName + ".json");

  // How far sideways a bullet still touches an enemy, from the prefabs: half the enemy's box and
  // the bullet's radius.
  engine::GameObject& bulletProbe =
      engine::Instantiate(*gun.bulletPrefab, {-1000, 0, 0}, engine::QuatIdentity());
  engine::GameObject& enemyProbe = engine::Instantiate(*enemyPrefab, {-1000, 0, 0}, engine::QuatIdentity());
  const float radius = bulletProbe.GetComponent<engine::SphereCollider>()->WorldRadius();
  const engine::Aabb box = enemyProbe.GetComponent<engine::BoxCollider>()->WorldBounds();
  const float reach = (box.max.x - box.min.x) / 2 + radius;
  engine::Destroy(bulletProbe);
  engine::Destroy(enemyProbe);
  world.Step();
  // Aimed between the box's bottom and top, the sideways reach alone tells a hit from a miss.
  ASSERT_GT(muzzle.Position().y, box.min.y);
  ASSERT_LT(muzzle.Position().y, box.max.y);

  struct Lane {
    engine::Ref<EnemyController> front, back;
    bool crosses;
    float distance, side;
  };
  std::vector<Lane> lanes;
  const float flight = gun.bulletSpeed / static_cast<float>(fps);
  constexpr int kPhases = 8;
  constexpr float kGap = 1.5f;  // from the front enemy to the one behind it
  int health = 0;
  for (int phase = 0; phase < kPhases; ++phase) {
    for (int s = 0; s < 3; ++s) {
      player.SetPosition({6.0f * static_cast<float>(lanes.size()), 0, 0});
      const engine::Vec3 m = muzzle.Position();
      const float distance = 12 + flight * static_cast<float>(phase) / kPhases;
      auto spawn = [&](float ahead, float dx) {
        return engine::Ref<EnemyController>(
            engine::Instantiate(*enemyPrefab, {m.x + dx, 0, m.z + ahead}, engine::QuatFromEuler({0, 180, 0}))
                .GetComponent<EnemyController>());
      };
      const float side = s == 0 ? 0 : s == 1 ? reach - 0.03f : reach + 0.03f;
      engine::Ref<EnemyController> front = spawn(distance, side);
      lanes.push_back({front, spawn(distance + kGap, side), s < 2, distance, side});
      health = front->Health;
      gun.Shoot();
    }
  }
  player.SetPosition({-100, 0, 0});

  const bool flown = world.Runner().StepUntil([&] { return world.Find("Bullet") == nullptr; }, 10 * fps);
  ASSERT_TRUE(flown) << "bullets still flying";
  for (const Lane& lane : lanes) {
    SCOPED_TRACE("enemy " + std::to_string(lane.distance) + " ahead, " + std::to_string(lane.side) +
                 " to the side");
    ASSERT_TRUE(lane.front && lane.back);
    EXPECT_EQ(lane.front->Health, lane.crosses ? health - gun.damage : health);
    EXPECT_EQ(lane.back->Health, health) << "the bullet is spent by the first enemy on its path";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, BulletsAtFrameRate,
                         ::testing::Combine(::testing::Values("enemy_grunt", "enemy_runner"),
                                            ::testing::Values(60, 30, 20, 10, 3)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)) + "_" +
                                  std::to_string(std::get<1>(info.param)) + "fps";
                         });

}  // namespace
