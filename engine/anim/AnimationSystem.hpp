#pragma once
#include <vector>

#include "engine/core/Engine.hpp"

namespace engine {

class Animator;
class Tween;

/// Advances the enabled animators, then the enabled tweens, at the frame's animation step.
/// Components join in OnEnable and leave in OnDisable; one that leaves during the step (an
/// animation event may deactivate its object) is skipped, one that joins starts next frame.
class AnimationSystem : public EngineSystem {
 public:
  /// Called from the components' OnEnable / OnDisable; the system never owns them.
  void Add(Animator& a);
  void Remove(Animator& a);
  void Add(Tween& t);
  void Remove(Tween& t);
  /// `deltaTime` is game time (0 while the time scale is 0, which freezes animators and the
  /// tweens that follow game time).
  void Animate(float deltaTime) override;

  /// Enabled animators and tweens.
  size_t AnimatorCount() const { return animators_.size() - freedAnimators_; }

 private:
  template <class T>
  static void Join(std::vector<T*>& list, T& item);
  template <class T>
  static void Leave(std::vector<T*>& list, size_t& freed, T& item);
  template <class T>
  static void Compact(std::vector<T*>& list, size_t& freed);

  std::vector<Animator*> animators_;  // nullptr: left, compacted after the step
  std::vector<Tween*> tweens_;
  size_t freedAnimators_ = 0, freedTweens_ = 0;
};

}  // namespace engine
