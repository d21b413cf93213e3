#pragma once
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Ref.hpp"

namespace game {
class BulletController;
}

namespace app {

/// A short log of the player's input and what the character did with it, so that a test can
/// drive the window with real input events and read the answer. Installed when the environment
/// variable GATEHOLD_INPUT_TRACE is set to anything but empty. While the gameplay scene has a
/// player character it writes lines such as
///   input frame=812 t=13.52 x=-1.84 steer=-0.50 fire=1 shots=7 paused=0 escape=0 run=Waiting
/// on every frame where one of fire, the steering direction, shots, paused, escape or run
/// changed, and once a second of real time otherwise. `x` is the character's world x, `t` game
/// time, `steer` and `fire` what the input reader published, `shots` the bullets that have left
/// a gun since launch, `escape` whether Escape was pressed in that frame, `run` the mission's
/// outcome so far (Waiting while it is undecided).
class InputTrace : public engine::EngineSystem {
 public:
  /// Adds the trace to `engine` when the environment asks for it.
  static void InstallIfRequested(engine::Engine& engine);

  // Read at the render step: the frame's movement, animation events and hits are done, and the
  // frame's key presses are not cleared yet.
  void Render() override;

 private:
  struct Sample {
    int direction = 0;  // sign of the steering value
    bool fire = false, paused = false, escape = false;
    long shots = 0;
    const char* run = "";  // the mission run's outcome so far, "none" without a run
    bool operator==(const Sample&) const = default;
  };
  /// Counts the bullets that were not there at the last look.
  void CountShots(engine::Engine& engine);

  std::vector<engine::Ref<game::BulletController>> seenBullets_;  // held, so no new one can reuse a handle
  long shots_ = 0;
  Sample last_;
  double lastLine_ = -1;  // real time of the last line; negative before the first
};

}  // namespace app
