#pragma once
#include "engine/core/Component.hpp"

namespace game {

/// The trigger volume of the kingdom's gate: an enemy that walks into it leaves the battle there
/// (EnemyController::EnterKingdom) and is reported to the mission run, which counts each enemy
/// once. The gate prefab's volume reaches back past the camera, so that no enemy walks on into the
/// view, however far it moves in one frame. Scene files name the type with this spelling: keep it.
class KindgomEntriesCounter : public engine::Component {
 protected:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
