#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Animator;
class Tween;
}  // namespace engine

namespace game {

class PlayerHealthBar;

/// The player's character: slides between two bounds with the steering value, the camera
/// following sideways; drives the animator from the input; takes damage from enemies that walk
/// into it and dies at zero health; plays the victory pose on a win.
class PlayerController : public engine::Component {
 public:
  int Health = 100;
  float LeftBound = -4;  // world x
  float RightBound = 4;  // world x
  float MoveSpeed = 5;   // world units per second at full steering; also the camera follow rate
  engine::Ref<engine::Transform> CameraTransform;
  float CurrentInput = 0;
  engine::Ref<engine::Tween> RotateAnim;  // victory, first
  engine::Ref<engine::Tween> MoveAnim;    // victory, second
  bool Alive = true;
  bool GameFinish = false;
  engine::Ref<engine::Animator> animator;
  /// The HUD bar that shows Health; optional.
  engine::Ref<PlayerHealthBar> HealthBar;

  /// The health the character started the run with (hit points).
  int FullHealth() const { return fullHealth; }

  /// Starts the victory pose; the character stops responding to input.
  void LevelWinEffect();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Die();
  /// The pose of death and victory: attack layer off, idle parameters, normal speed.
  void StopAnimating();
  void ShowHealth();

  int fullHealth = 0;
};

}  // namespace game
