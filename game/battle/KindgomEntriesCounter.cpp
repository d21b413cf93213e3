#include "game/battle/KindgomEntriesCounter.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "game/battle/EnemyController.hpp"
#include "game/battle/MissionRun.hpp"

namespace game {

ENGINE_COMPONENT(KindgomEntriesCounter) {}

void KindgomEntriesCounter::OnTriggerEnter(engine::Collider& other) {
  EnemyController* enemy = other.Owner().GetComponent<EnemyController>();
  // One killed in this frame is a kill, not an entry.
  if (!enemy || !enemy->EnterKingdom()) return;
  if (MissionRun* run = MissionRun::Playing.Get()) run->OnEnemyEnteredTheState(*enemy);
}

}  // namespace game
