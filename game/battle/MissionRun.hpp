#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class EnemyController;

/// The mission being fought, as the battle sees it: the gate and the character tell it what
/// happened and the pause and the contact damage ask it how the fight stands. The mission run
/// (MissionsGamePlay) is the one kind, and drives the battle from above.
class MissionRun : public engine::Component {
 public:
  /// The run of the loaded gameplay scene: the first one awoken; null when there is none.
  static inline engine::Ref<MissionRun> Playing;

  /// The catalogue position of the mission being played; -1 while none is.
  virtual int PlayingIndex() const = 0;
  /// This save has won a mission before (any of them, this run not counted).
  virtual bool WonBefore() const = 0;
  /// The run is over: won or lost, nothing counts any more.
  virtual bool Completed() const = 0;
  /// An enemy walked through the kingdom's gate.
  virtual void OnEnemyEnteredTheState(EnemyController& enemy) = 0;
  /// The player's character died.
  virtual void PlayerDie() = 0;
};

}  // namespace game
