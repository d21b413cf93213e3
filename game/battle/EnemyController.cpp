/*
 * Runs an enemy from its walk to one of its two exits. A bullet's contact leads through
 * OnTriggerEnter to TakeDamage, while the kingdom's gate calls EnterKingdom from outside. Both
 * exits clear Alive when they request the object's destruction, and both refuse an enemy whose
 * Alive is already false, so the first one wins. Only death by damage raises OnDie and plays the
 * sound; the destroy effect is shared.
 */
#include "game/battle/EnemyController.hpp"

#include <cmath>
#include <string>

#include "engine/anim/Animator.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/TextMesh.hpp"
#include "engine/scene/Prefab.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "game/battle/BulletController.hpp"
#include "game/battle/WeaponController.hpp"

namespace game {

ENGINE_COMPONENT(EnemyController) {
  Field("Speed", &EnemyController::Speed).Min(0);
  Field("Health", &EnemyController::Health).Min(1);
  Field("healthText", &EnemyController::healthText);
  Field("DamagePlayer", &EnemyController::DamagePlayer).Min(0);
  Field("DestroyEffect", &EnemyController::DestroyEffect);
  Field("DeathSound", &EnemyController::DeathSound);
}

namespace {
constexpr float kEffectLifetime = 2;  // seconds, whatever the effect's own length
}

void EnemyController::ShowHealth() {
  if (engine::TextMesh* t = healthText.Get()) t->text = std::to_string(Health);
}

void EnemyController::Start() {
  ShowHealth();
  animator = GetComponent<engine::Animator>();
}

void EnemyController::Update() {
  if (!Alive) return;
  if (Health <= 0) {
    Health = 0;
    return;
  }
  GetTransform().Translate({0, 0, Speed * engine::Time::DeltaTime()});
  // The animation runs at half the number of the walking speed: the default Speed of 2 plays it at
  // 1.
  if (engine::Animator* a = animator.Get(); a && a->Speed() != Speed * 0.5f) a->SetSpeed(Speed * 0.5f);
}

void EnemyController::OnTriggerEnter(engine::Collider& other) {
  BulletController* bullet = other.Owner().GetComponent<BulletController>();
  // A bullet is spent by the first enemy it touches, and a dying enemy takes no more hits
  // (it would otherwise die, and be counted, twice).
  if (!bullet || !Alive || other.Owner().PendingDestroy()) return;
  // The gun is looked up through the bullet before the bullet is destroyed. If the gun is gone,
  // the bullet is still spent but costs no health.
  const WeaponController* gun = bullet->weaponController.Get();
  engine::Destroy(bullet->Owner());
  if (gun) TakeDamage(gun->damage);
}

void EnemyController::TakeDamage(int damage) {
  Health -= damage;
  ShowHealth();
  if (Health > 0) return;
  // A hit of 25 on 10 health gives -15, so the label is written again to end at 0.
  Health = 0;
  ShowHealth();
  // Cleared before the listeners run, so that EnterKingdom already refuses this enemy if one of
  // them leads there.
  Alive = false;
  engine::Destroy(Owner());
  if (OnDie.Count() > 0) OnDie.Invoke(*this);
  PlayDestroyEffect();
}

bool EnemyController::EnterKingdom() {
  if (!Alive || Owner().PendingDestroy()) return false;
  Alive = false;
  engine::Destroy(Owner());
  ShowDestroyEffect(GetTransform().Position());
  return true;
}

void EnemyController::PlayDestroyEffect() {
  const engine::Vec3 at = GetTransform().Position();
  if (DeathSound) engine::Audio::PlayClipAtPoint(DeathSound, at);
  ShowDestroyEffect(at);
}

void EnemyController::ShowDestroyEffect(engine::Vec3 at) {
  if (!DestroyEffect) return;
  engine::GameObject& effect = engine::Instantiate(*DestroyEffect, at, engine::QuatIdentity());
  engine::Destroy(effect, kEffectLifetime);
}

}  // namespace game
