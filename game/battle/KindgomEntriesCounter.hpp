#pragma once
#include "engine/core/Component.hpp"

namespace game {

/// The trigger volume in front of the kingdom's gate: reports every enemy that walks into it to
/// the mission run, which counts each enemy once. The enemy walks on. Scene files name the type
/// with this spelling, so keep it.
class KindgomEntriesCounter : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
