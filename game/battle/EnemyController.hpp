#pragma once
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Animator;
struct AudioClip;
class Prefab;
class TextMesh;
}  // namespace engine

namespace game {

/// An enemy: walks along its own forward axis, shows its health above itself, loses the gun's
/// damage to each bullet that touches it and, at zero health, dies with a sound and an effect.
class EnemyController : public engine::Component {
 public:
  /// Death notification, with the dying enemy; it still exists while listeners run.
  engine::Event<EnemyController&> OnDie;
  float Speed = 2;  // world units per second
  int Health = 100;
  engine::Ref<engine::TextMesh> healthText;
  int DamagePlayer = 10;                          // base contact damage; later missions add to it
  std::shared_ptr<engine::Prefab> DestroyEffect;  // optional
  std::shared_ptr<engine::AudioClip> DeathSound;  // optional
  bool Alive = true;
  engine::Ref<engine::Animator> animator;

  /// The enemy has walked into the kingdom: it leaves the battle there with its destroy effect,
  /// and without dying (no OnDie, no death sound). False, changing nothing, for an enemy that is
  /// already dying or leaving, so that an enemy is a kill or an entry, never both nor twice.
  bool EnterKingdom();

 protected:
  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void TakeDamage(int damage);
  void PlayDestroyEffect();
  void ShowDestroyEffect(engine::Vec3 at);
  void ShowHealth();
};

}  // namespace game
