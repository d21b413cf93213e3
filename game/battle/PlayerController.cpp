/*
 * Moves the player's character by the shared steering value, pulls the camera after it and turns
 * contacts with enemies into damage, death or the victory pose. Alive and GameFinish gate the
 * frame work: once Alive is false or GameFinish is true, Update returns at once, so StopAnimating
 * must reset the animator's input-driven parameters itself. Enemies hurt only while the mission
 * run names a mission, and the run hears of the death last, after the character's own state is
 * settled.
 */
#include "game/battle/PlayerController.hpp"

#include <algorithm>

#include "engine/anim/Animator.hpp"
#include "engine/anim/Tween.hpp"
#include "engine/core/Engine.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "game/battle/EnemyController.hpp"
#include "game/battle/InputManager.hpp"
#include "game/battle/MissionRun.hpp"
#include "game/battle/PlayerHealthBar.hpp"

namespace game {

ENGINE_COMPONENT(PlayerController) {
  Field("Health", &PlayerController::Health).Min(1);
  Field("LeftBound", &PlayerController::LeftBound);
  Field("RightBound", &PlayerController::RightBound)
      .Rule([](const PlayerController& p) { return p.RightBound >= p.LeftBound; },
            "must not be left of LeftBound");
  Field("MoveSpeed", &PlayerController::MoveSpeed).Min(0);
  Field("CameraTransform", &PlayerController::CameraTransform);
  Field("RotateAnim", &PlayerController::RotateAnim);
  Field("MoveAnim", &PlayerController::MoveAnim);
  Field("HealthBar", &PlayerController::HealthBar);
  Method("LevelWinEffect", &PlayerController::LevelWinEffect);
}

// Taken before Start draws the bar, which needs it as the full mark.
void PlayerController::Awake() { fullHealth = Health; }

void PlayerController::Start() {
  animator = GetComponent<engine::Animator>();
  ShowHealth();
}

void PlayerController::ShowHealth() {
  if (PlayerHealthBar* bar = HealthBar.Get()) bar->Show(Health, fullHealth);
}

void PlayerController::Update() {
  if (!Alive || GameFinish) return;
  CurrentInput = InputManager::CurrentInput();
  engine::Transform& t = GetTransform();
  engine::Vec3 p = t.Position();
  float x = p.x + CurrentInput * MoveSpeed * engine::Time::DeltaTime();
  if (x < LeftBound)
    x = LeftBound;
  else if (x > RightBound)
    x = RightBound;
  t.SetPosition({x, p.y, p.z});

  if (engine::Transform* cam = CameraTransform.Get()) {
    // The share of the gap closed this frame: at speed 5 and a 0.02 s frame it is 0.1, so a camera
    // 2 units behind moves 0.2. The upper limit keeps a long frame from carrying the camera past
    // the character.
    const float k = std::clamp(engine::Time::DeltaTime() * MoveSpeed, 0.0f, 1.0f);
    engine::Vec3 c = cam->Position();
    c.x += (x - c.x) * k;
    cam->SetPosition(c);
  }

  if (engine::Animator* a = animator.Get()) {
    a->SetLayerWeight(1, InputManager::Attack() ? 1.0f : 0.0f);
    a->SetFloat("CurrentInput", CurrentInput);
    a->SetBool("Attack", InputManager::Attack());
  }
}

// Death and victory both call this before setting their trigger, because Update no longer writes
// these parameters and a held fire would otherwise stay on.
void PlayerController::StopAnimating() {
  // A character without an animator still wins and dies; it just has no pose to show.
  engine::Animator* a = animator.Get();
  if (!a) return;
  a->SetLayerWeight(1, 0);
  a->SetFloat("CurrentInput", 0);
  a->SetBool("Attack", false);
  a->SetSpeed(1);
}

void PlayerController::LevelWinEffect() {
  GameFinish = true;
  StopAnimating();
  if (engine::Animator* a = animator.Get()) a->SetTrigger("Win");
  if (engine::Tween* t = RotateAnim.Get()) t->Play();
  if (engine::Tween* t = MoveAnim.Get()) t->Play();
}

void PlayerController::OnTriggerEnter(engine::Collider& other) {
  EnemyController* enemy = other.Owner().GetComponent<EnemyController>();
  const MissionRun* run = MissionRun::Playing.Get();
  const int mission = run ? run->PlayingIndex() : -1;
  if (!enemy || mission < 0 || !Alive) return;
  // Later missions hit harder: an enemy with DamagePlayer 10 takes 10 at index 0 and 20 at index
  // 2. With 15 health left, the second hit stops at 0 rather than -5.
  const int damage = enemy->DamagePlayer + 5 * mission;
  Health = Health < damage ? 0 : Health - damage;
  // Shown in the frame of the contact, before it is drawn.
  ShowHealth();
  if (Health > 0) {
    if (engine::Animator* a = animator.Get()) a->SetTrigger("GetHit");
    return;
  }
  Health = 0;
  Die();
}

// Alive falls first, so a further enemy touching the fallen character is ignored and the death is
// reported once.
void PlayerController::Die() {
  Alive = false;
  StopAnimating();
  if (engine::Animator* a = animator.Get()) a->SetTrigger("Die");
  if (MissionRun* run = MissionRun::Playing.Get()) run->PlayerDie();
}

}  // namespace game
