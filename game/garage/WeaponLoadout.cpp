/*
 * Settles once, in Awake, which gun the battle uses, then animates its recoil. Awake reads the
 * index stored by the garage, copies that gun's figures onto the WeaponController and multiplies
 * in the stored upgrade levels. It also collects the parts to kick with their rest positions.
 * Afterwards Shoot sets the kick, and Update shrinks it back to zero frame by frame.
 */
#include "game/garage/WeaponLoadout.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/Prefab.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "game/battle/WeaponController.hpp"
#include "game/garage/PrefabsContainer.hpp"
#include "game/garage/TemplateFields.hpp"
#include "game/garage/UpgradeItem.hpp"
#include "game/garage/Weapon.hpp"
#include "game/garage/WeaponObject.hpp"
#include "game/garage/WeaponStats.hpp"
#include "game/garage/Weapons.hpp"
#include "game/persistence/PrefsStore.hpp"

namespace game {

ENGINE_COMPONENT(WeaponLoadout) {
  Field("Data", &WeaponLoadout::Data);
  Field("SceneGunName", &WeaponLoadout::SceneGunName);
  Field("SceneGunParts", &WeaponLoadout::SceneGunParts);
  Field("ModelMount", &WeaponLoadout::ModelMount);
  Field("ModelOffset", &WeaponLoadout::ModelOffset);
  Field("ModelScale", &WeaponLoadout::ModelScale);
  Field("RecoilKick", &WeaponLoadout::RecoilKick);
  Field("RecoilRecovery", &WeaponLoadout::RecoilRecovery);
  Method("Shoot", &WeaponLoadout::Shoot);
}

namespace {
// Uses the same key and limits as UpgradeItem::CurrentLevel, so the battle sees the levels bought
// in the garage.
int Level(const std::string& gunId, UpgradeTypes type) {
  return PrefsStore::GetInt(UpgradeItem::UpgradeKey(gunId, type), 0, 0, UpgradeItem::MaxUpgradeLevel);
}
// Growth is linear on the base, not compounded: damage 20 at level 3 gives 20 × 1.3 = 26.
float Grown(float base, float perLevel, int level) {
  return base * (1 + perLevel * static_cast<float>(level));
}
}  // namespace

void WeaponLoadout::Awake() {
  // Runs before the gun's first frame, where the rate reaches the animator.
  WeaponController* gun = GetComponent<WeaponController>();
  gunId = ToUpper(SceneGunName);
  const int chosen = PrefsStore::GetInt(Weapons::CURRENT_KEY, -1);
  std::shared_ptr<engine::Prefab> chosenTemplate;
  // An absent choice (-1), an index outside the catalogue or a gun that is still locked leaves the
  // scene gun's id and figures in place.
  if (Data && chosen >= 0 && chosen < static_cast<int>(Data->Prefabs.size())) {
    const std::shared_ptr<engine::Prefab>& prefab = Data->Prefabs[static_cast<size_t>(chosen)];
    if (std::optional<WeaponObject> entry = WeaponObject::FromTemplate(prefab); entry && !entry->IsLocked()) {
      gunId = entry->UpgradesComponent->ID();
      chosenTemplate = prefab;
      // A template without WeaponStats still becomes the chosen gun, but the controller keeps its
      // own figures.
      if (std::shared_ptr<WeaponStats> stats = ReadFromTemplate<WeaponStats>(*prefab); stats && gun) {
        gun->bulletSpeed = stats->bulletSpeed;
        gun->shootingRange = stats->shootingRange;
        gun->shootingRate = stats->shootingRate;
        gun->damage = stats->damage;
      }
    }
  }
  // Must follow the copy above, which would otherwise overwrite the upgraded figures with the
  // plain ones.
  if (gun) {
    gun->damage = static_cast<int>(std::lround(
        Grown(static_cast<float>(gun->damage), UpgradeEffect::Damage, Level(gunId, UpgradeTypes::Damage))));
    gun->shootingRange = Grown(gun->shootingRange, UpgradeEffect::Range, Level(gunId, UpgradeTypes::Range));
    gun->shootingRate =
        Grown(gun->shootingRate, UpgradeEffect::ShootingRate, Level(gunId, UpgradeTypes::ShootingRate));
  }
  recoilingLevel = Level(gunId, UpgradeTypes::Recoiling);

  // Without a mount the scene gun stays visible, though the chosen gun's figures and levels still
  // apply.
  if (chosenTemplate && ModelMount) {
    for (engine::Ref<engine::GameObject>& part : SceneGunParts)
      if (part) part->SetActive(false);
    engine::GameObject& model = engine::Instantiate(*chosenTemplate, ModelMount.Get());
    model.GetTransform().SetLocalPosition(ModelOffset);
    model.GetTransform().SetLocalRotation(engine::QuatIdentity());
    model.GetTransform().SetLocalScale(engine::Vec3(ModelScale));
    mountedModel = &model;
    kickedParts.emplace_back(&model.GetTransform(), ModelOffset);
  } else {
    // The character model leaves the scene gun put away; the battle's hand holds it.
    for (engine::Ref<engine::GameObject>& part : SceneGunParts)
      if (part) {
        part->SetActive(true);
        kickedParts.emplace_back(&part->GetTransform(), part->GetTransform().LocalPosition());
      }
  }
}

// With a kick of 0.1, level 5 gives 0.1 × (1 - 0.4) = 0.06, and level 10 gives 0.02.
float WeaponLoadout::KickPerShot() const {
  return RecoilKick * std::max(0.0f, 1 - UpgradeEffect::Recoiling * static_cast<float>(recoilingLevel));
}

void WeaponLoadout::Shoot() {
  // Set, not added: a shot during recovery restarts the kick instead of pushing the gun further
  // back.
  kick = KickPerShot();
  Kicked(kick);
}

void WeaponLoadout::Update() {
  if (kick <= 0) return;
  // The step is a share of the full kick, so recovery lasts RecoilRecovery seconds at any recoil
  // level. A zero or negative time returns the gun on the next update.
  const float back =
      RecoilRecovery > 0 ? KickPerShot() * engine::Engine::Current().DeltaTime() / RecoilRecovery : kick;
  kick = std::max(0.0f, kick - back);
  Kicked(kick);
}

// Positions are computed from the stored rest position, so repeated kicks leave no drift.
void WeaponLoadout::Kicked(float offset) {
  for (auto& [part, rest] : kickedParts)
    if (engine::Transform* t = part.Get()) t->SetLocalPosition(rest - engine::Vec3(0, 0, offset));
}

}  // namespace game
