/*
 * Turns the nearest enemy's position into a held pointer that steers the character. When there is
 * no player or no enemy to aim at, the pointer rests in the middle of the screen.
 */
#include "game/bot/AutoplayBot.hpp"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.hpp"
#include "engine/platform/Platform.hpp"
#include "game/battle/EnemyController.hpp"
#include "game/battle/GamePlayManager.hpp"
#include "game/battle/PlayerController.hpp"

namespace game {

void AutoplayBot::Drive(engine::Engine& engine) {
  engine::InputState& input = engine.System<engine::InputState>();
  const float centre = engine.GetPlatform().ScreenSize().x * 0.5f;
  game::GamePlayManager* manager = game::GamePlayManager::INSTENCE.Get();
  // Mission scenes name their player; level scenes just hold one.
  game::PlayerController* player =
      manager ? manager->CurrentPlayerController.Get() : engine.FindObjectOfType<game::PlayerController>();
  float steering = 0;
  if (player) {
    const engine::Vec3 me = player->GetTransform().Position();
    // The enemy closest to the gate is the most urgent one.
    const game::EnemyController* target = nullptr;
    float nearest = INFINITY;
    // Enemies more than half a unit behind the player are passed over, since they can no longer be
    // met.
    for (game::EnemyController* e : engine.FindObjectsOfType<game::EnemyController>()) {
      const float z = e->GetTransform().Position().z;
      if (e->Alive && z > me.z - 0.5f && z < nearest) nearest = z, target = e;
    }
    // An enemy 0.4 units to the right gives steering 0.6, which on a screen 1000 wide puts the
    // pointer at 500 + 300 = 800.
    if (target) steering = std::clamp((target->GetTransform().Position().x - me.x) * 1.5f, -1.0f, 1.0f);
  }
  const engine::Vec2 pointer{centre + steering * centre, 200};
  if (!input.GetMouseButton(0)) input.QueuePointerDown(pointer);
  input.QueuePointerMove(pointer);
}

}  // namespace game
