/*
 * Steps the enabled animators and then the tweens through two pointer lists that may change while
 * they are walked. Each item keeps its own index in slot_, so leaving needs no search, and the
 * holes are squeezed out after both walks.
 */
#include "engine/anim/AnimationSystem.hpp"

#include <cassert>

#include "engine/anim/Animator.hpp"
#include "engine/anim/Tween.hpp"

namespace engine {

template <class T>
void AnimationSystem::Join(std::vector<T*>& list, T& item) {
  assert(item.slot_ < 0 && "joined twice");
  item.slot_ = static_cast<int>(list.size());
  list.push_back(&item);
}

template <class T>
void AnimationSystem::Leave(std::vector<T*>& list, size_t& freed, T& item) {
  if (item.slot_ < 0) return;
  // Nulled rather than erased, so a walk in progress neither skips nor repeats an item.
  list[static_cast<size_t>(item.slot_)] = nullptr;
  item.slot_ = -1;
  ++freed;
}

template <class T>
void AnimationSystem::Compact(std::vector<T*>& list, size_t& freed) {
  if (freed == 0) return;
  std::erase(list, nullptr);
  // Erasing shifted the items, and a stale slot would make Leave null another item's entry.
  for (size_t i = 0; i < list.size(); ++i) list[i]->slot_ = static_cast<int>(i);
  freed = 0;
}

void AnimationSystem::Add(Animator& a) { Join(animators_, a); }
void AnimationSystem::Remove(Animator& a) { Leave(animators_, freedAnimators_, a); }
void AnimationSystem::Add(Tween& t) { Join(tweens_, t); }
void AnimationSystem::Remove(Tween& t) { Leave(tweens_, freedTweens_, t); }

void AnimationSystem::Animate(float deltaTime) {
  // Nothing moves at time scale 0, not even a transition whose conditions came true.
  if (deltaTime > 0)
    for (size_t i = 0, n = animators_.size(); i < n; ++i)
      if (Animator* a = animators_[i]) a->Advance(deltaTime);
  const float unscaled = Engine::Current().UnscaledDeltaTime();
  // The count is fixed up front so that joiners wait; indexing survives a push_back that
  // reallocates.
  for (size_t i = 0, n = tweens_.size(); i < n; ++i)
    if (Tween* t = tweens_[i]) t->Advance(t->unscaledTime ? unscaled : deltaTime);
  Compact(animators_, freedAnimators_);
  Compact(tweens_, freedTweens_);
}

}  // namespace engine
