#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/scene/EventList.hpp"

namespace engine {

/// What a tween animates on its own transform: local position (for UI objects, the anchored
/// position), local Euler angles in degrees, or local scale.
enum class TweenType { Move, Rotate, Scale };
/// Easing curves; every one maps 0 to 0 and 1 to 1 (OutBack, InBack and OutElastic overshoot).
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  OutBack,
  InBack,
  OutBounce,
  OutElastic
};
/// Restart jumps back to the start at every loop; Yoyo plays every second loop backwards.
enum class LoopType { Restart, Yoyo };

/// Animates its object's transform from a start value to an end value. The start value is
/// captured when the tween is created: at its first enable with `autoPlay`, else at its first
/// Play() (or Restart()), or anew by Recreate(). Creating a tween puts the transform at the
/// tween's first value (the end value for `from` tweens). Advanced at the animation step by
/// the AnimationSystem while enabled, in game time unless `unscaledTime`.
class Tween : public Component {
 public:
  /// "tweenType" in scene files, where "type" names the component.
  TweenType type = TweenType::Move;
  /// Target position, Euler angles (degrees) or scale, per `type`.
  Vec3 endValue{0};
  /// endValue is an offset added to the start value.
  bool relative = false;
  /// Play from the end value to the start value.
  bool from = false;
  /// Seconds per loop, 0 or more (0 jumps to the end at once).
  float duration = 1;
  /// Seconds before the first loop, 0 or more.
  float delay = 0;
  /// Applied to every loop (played backwards on Yoyo's returning loops).
  Ease ease = Ease::Linear;
  /// Number of loops, 1 or more, or -1 for ever.
  int loops = 1;
  /// How a loop after the first begins.
  LoopType loopType = LoopType::Restart;
  /// Create and play when the component is first enabled.
  bool autoPlay = true;
  /// Follow real time (menus that run while the game is paused).
  bool unscaledTime = false;
  /// Called once each time the tween finishes its last loop.
  EventList onComplete;

  /// Plays, or resumes when paused; from the beginning (delay included) after completing.
  void Play();
  /// Holds the current value until Play() or Restart().
  void Pause();
  /// Back to the first value and plays from the beginning, delay included.
  void Restart();
  /// Forgets the tween and builds it anew from the transform's current value; plays only
  /// with `autoPlay`.
  void Recreate();
  /// Playing or waiting for its delay; false when paused, complete or never played.
  bool IsPlaying() const { return playing_; }
  /// The last loop has finished (until the next Play, Restart or Recreate).
  bool IsComplete() const { return complete_; }

  /// The eased fraction for `t` from 0 to 1.
  static float Evaluate(Ease ease, float t);

  /// Joins / leaves the AnimationSystem; the first enable creates and plays with `autoPlay`.
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationSystem;

  /// One step of `deltaTime` seconds.
  void Advance(float deltaTime);
  void Create();
  void Rewind();
  Vec3 Current() const;
  void Apply(float fraction);

  Vec3 start_{0};
  double elapsed_ = 0;  // seconds since play began, delay included
  bool created_ = false;
  bool enabledOnce_ = false;
  bool playing_ = false;
  bool complete_ = false;
  int slot_ = -1;  // place in the AnimationSystem's list
};

}  // namespace engine
