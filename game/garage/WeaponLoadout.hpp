#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class PrefabsContainer;

/// Puts the garage's purchases into the battle: on the player's gun (beside its WeaponController)
/// it takes, at creation, the chosen gun when that gun is unlocked (its figures and its model in
/// the hand), else keeps the scene's gun, and applies the upgrade levels of whichever gun it is:
/// +10% damage per Damage level, +10% range per Range level, +8% rate per ShootingRate level,
/// and a muzzle kick per shot that each Recoiling level makes smaller.
class WeaponLoadout : public engine::Component {
 public:
  std::shared_ptr<PrefabsContainer> Data;  // the garage's catalogue
  /// The catalogue name the scene's own gun stands for (its upgrade levels apply to it).
  std::string SceneGunName;
  /// The scene gun's meshes: shown and kicked on each shot, or hidden when a chosen model replaces
  /// them.
  std::vector<engine::Ref<engine::GameObject>> SceneGunParts;
  /// Where a chosen gun's model is mounted (the hand), with its local offset and scale.
  engine::Ref<engine::Transform> ModelMount;
  engine::Vec3 ModelOffset{0, 0, 0};
  float ModelScale = 1;
  float RecoilKick = 0.1f;       // world units the gun jumps back per shot at Recoiling level 0
  float RecoilRecovery = 0.12f;  // seconds to return to rest

  /// Catalogue name (upper-cased) of the gun the battle uses.
  const std::string& GunId() const { return gunId; }
  /// The chosen gun's model in the hand; empty when the scene's gun is used.
  engine::GameObject* Model() const { return mountedModel.Get(); }
  /// How far back one shot kicks the gun now (world units).
  float KickPerShot() const;

  /// The attack animation's shot event: kicks the gun back (the WeaponController fires).
  void Shoot();

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Kicked(float offset);

  std::string gunId;
  engine::Ref<engine::GameObject> mountedModel;
  std::vector<std::pair<engine::Ref<engine::Transform>, engine::Vec3>> kickedParts;  // kicked parts
  int recoilingLevel = 0;
  float kick = 0;
};

/// Percent growth per upgrade level that the battle applies to a gun's figures.
struct UpgradeEffect {
  static constexpr float Damage = 0.10f, Range = 0.10f, ShootingRate = 0.08f, Recoiling = 0.08f;
};

}  // namespace game
