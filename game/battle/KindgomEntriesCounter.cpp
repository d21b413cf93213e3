#include "game/battle/KindgomEntriesCounter.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "game/battle/EnemyController.hpp"
#include "game/missions/MissionsGamePlay.hpp"

namespace game {

ENGINE_COMPONENT(KindgomEntriesCounter) {}

void KindgomEntriesCounter::OnTriggerEnter(engine::Collider& other) {
  EnemyController* enemy = other.Owner().GetComponent<EnemyController>();
  MissionsGamePlay* run = MissionsGamePlay::INSTENCE.Get();
  if (enemy && run) run->OnEnemyEnteredTheState(*enemy);
}

}  // namespace game
