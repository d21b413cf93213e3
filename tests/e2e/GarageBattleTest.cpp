// What the player buys in the garage is what the battle's gun becomes.
#include <map>

#include "engine/anim/Animator.hpp"
#include "engine/scene/Prefab.hpp"
#include "game/battle/WeaponController.hpp"
#include "game/garage/TemplateFields.hpp"
#include "game/garage/UpgradesUI.hpp"
#include "game/garage/Weapon.hpp"
#include "game/garage/WeaponLoadout.hpp"
#include "game/garage/WeaponStats.hpp"
#include "game/garage/Weapons.hpp"
#include "tests/e2e/MissionFixture.hpp"
#include "tests/game/garage/GarageScene.hpp"

namespace e2e {
namespace {

using game::PrefsStore;

class GarageBattle : public Mission {
 protected:
  game::WeaponController& Gun() { return *Player().GetComponent<game::WeaponController>(); }
  game::WeaponLoadout& Loadout() { return *Player().GetComponent<game::WeaponLoadout>(); }
  /// Whether each of the scene gun's parts shows in the hand.
  std::vector<bool> SceneGunShown() {
    std::vector<bool> shown;
    for (const auto& part : Loadout().SceneGunParts) shown.push_back(part && part->ActiveInHierarchy());
    return shown;
  }

  /// Plays until `kills` enemies died and returns how many bullet hits each of them took.
  std::vector<int> HitsPerKill(size_t kills) {
    struct Seen {
      int health = 0, hits = 0;
    };
    std::map<game::EnemyController*, Seen> seen;
    std::vector<int> out;
    PlayUntil(
        [&] {
          for (game::EnemyController* e : world.Engine().FindObjectsOfType<game::EnemyController>()) {
            auto [it, fresh] = seen.try_emplace(e, Seen{e->Health, 0});
            if (fresh)  // the killing hit ends the enemy within its frame, so count it at death
              e->OnDie.Add([&out, &seen](game::EnemyController& dead) {
                out.push_back(seen[&dead].hits + 1);
                seen.erase(&dead);  // a later enemy may come to live at the same address
              });
            else if (e->Health < it->second.health)
              ++it->second.hits;
            it->second.health = e->Health;
          }
          return out.size() >= kills;
        },
        120);
    return out;
  }
};

TEST_F(GarageBattle, NothingBoughtKeepsTheScenesGun) {
  Open(0);
  EXPECT_EQ(Loadout().GunId(), "PISTOL");
  EXPECT_FALSE(Loadout().Model());
  EXPECT_EQ(SceneGunShown(), std::vector<bool>(2, true));  // the character model keeps it put away
  EXPECT_EQ(Gun().damage, 20);
  const int health = 100;
  EXPECT_EQ(HitsPerKill(3), std::vector<int>(3, (health + Gun().damage - 1) / Gun().damage));
}

TEST_F(GarageBattle, BoughtChosenAndUpgradedGunKillsInFewerHits) {
  // In the garage: buy the second gun and one Damage level for it, then press start.
  world.LoadSceneText(garage_test::GarageSceneText());
  world.Get("GarageScreen").SetActive(true);
  world.StepSeconds(0.2f);
  game::Weapons& garage = world.Get<game::Weapons>("GarageScreen");
  const game::WeaponObject shotgun = garage.WeaponsList().at(1);
  // Every gun's first level of a kind costs the same.
  game::CurrencyManagement::Set(game::Currencies::Money,
                                shotgun.Price + garage.GetPrice(game::UpgradeTypes::Damage));
  world.Click(world.Get("NextButton"));
  world.StepSeconds(0.2f);
  world.Click(world.Get("PurchaseButton"));
  world.StepSeconds(0.2f);
  world.Click(world.Get("UpgradeUI(Damage)").GetComponent<game::UpgradesUI>()->UpgradeButton->Owner());
  world.Click(world.Get("StartButton"));
  ASSERT_EQ(game::CurrencyManagement::Get(game::Currencies::Money), 0);
  ASSERT_EQ(PrefsStore::GetInt(game::Weapons::CURRENT_KEY, -1), 1);

  Open(0);
  EXPECT_EQ(Loadout().GunId(), shotgun.UpgradesComponent->ID());
  ASSERT_TRUE(Loadout().Model());
  EXPECT_EQ(Loadout().Model()->Name(), shotgun.ID);
  EXPECT_EQ(SceneGunShown(), std::vector<bool>(2, false));  // the scene's own gun is put away
  auto stats = game::ReadFromTemplate<game::WeaponStats>(*shotgun.WeaponGameObject);
  ASSERT_TRUE(stats);
  const int damage = static_cast<int>(std::lround(stats->damage * 1.1f));
  EXPECT_EQ(Gun().damage, damage);
  EXPECT_EQ(Gun().shootingRange, stats->shootingRange);
  const int hits = (100 + damage - 1) / damage;
  EXPECT_LT(hits, 5);  // the scene's gun needs five
  EXPECT_EQ(HitsPerKill(3), std::vector<int>(3, hits));
}

TEST_F(GarageBattle, FiringKicksTheGunBackOnEveryShot) {
  Open(0);
  engine::Transform& barrel = world.Get("Barrel").GetTransform();
  const float rest = barrel.LocalPosition().z;
  int kicks = 0;
  bool back = false;
  PlayUntil(
      [&] {
        const bool now = barrel.LocalPosition().z < rest - 0.5f * Loadout().KickPerShot();
        kicks += now && !back;
        back = now;
        return false;
      },
      3);
  // The attack animation shoots about three times a second at the scene gun's rate.
  EXPECT_GE(kicks, 6);
}

TEST_F(GarageBattle, AChosenGunStillLockedLeavesTheScenesGun) {
  PrefsStore::SetInt(game::Weapons::CURRENT_KEY, 3);
  PrefsStore::SetInt("PISTOL_Damage", 2);
  Open(0);
  EXPECT_EQ(Loadout().GunId(), "PISTOL");
  EXPECT_FALSE(Loadout().Model());
  EXPECT_EQ(SceneGunShown(), std::vector<bool>(2, true));
  EXPECT_EQ(Gun().damage, 24);  // the scene gun's own upgrades apply
}

struct LevelsCase {
  int range, damage, rate, recoiling;
  float shootingRange, shootingRate;
  int gunDamage;
  float kick;
};

class UpgradedFigures : public GarageBattle, public ::testing::WithParamInterface<LevelsCase> {};

TEST_P(UpgradedFigures, EachLevelGrowsItsFigure) {
  const LevelsCase c = GetParam();
  PrefsStore::SetInt("PISTOL_Range", c.range);
  PrefsStore::SetInt("PISTOL_Damage", c.damage);
  PrefsStore::SetInt("PISTOL_ShootingRate", c.rate);
  PrefsStore::SetInt("PISTOL_Recoiling", c.recoiling);
  Open(0);
  EXPECT_FLOAT_EQ(Gun().shootingRange, c.shootingRange);
  EXPECT_FLOAT_EQ(Gun().shootingRate, c.shootingRate);
  EXPECT_FLOAT_EQ(Player().GetComponent<engine::Animator>()->GetFloat("AttackSpeed"), c.shootingRate);
  EXPECT_EQ(Gun().damage, c.gunDamage);
  EXPECT_NEAR(Loadout().KickPerShot(), c.kick, 1e-5f);
  // A shot kicks the gun back by that much; it is back at rest a moment later.
  engine::Transform& barrel = world.Get("Barrel").GetTransform();
  const float rest = barrel.LocalPosition().z;
  Loadout().Shoot();
  EXPECT_NEAR(barrel.LocalPosition().z, rest - c.kick, 1e-5f);
  world.StepSeconds(0.3f);
  EXPECT_NEAR(barrel.LocalPosition().z, rest, 1e-5f);
}

// Scene gun: range 60, rate 1.6, damage 20, kick 0.1.
INSTANTIATE_TEST_SUITE_P(Levels, UpgradedFigures,
                         ::testing::Values(LevelsCase{0, 0, 0, 0, 60, 1.6f, 20, 0.1f},
                                           LevelsCase{1, 1, 1, 1, 66, 1.728f, 22, 0.092f},
                                           LevelsCase{10, 10, 10, 10, 120, 2.88f, 40, 0.02f},
                                           LevelsCase{5, 3, 0, 5, 90, 1.6f, 26, 0.06f}));

}  // namespace
}  // namespace e2e
