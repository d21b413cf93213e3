#include "engine/physics/PhysicsSystem.hpp"

#include <algorithm>

#include "engine/core/EngineAccess.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"

namespace engine {

void PhysicsSystem::Add(Collider& c) {
  if (c.slot_ != UINT32_MAX) return;
  Aabb box = c.WorldBounds();
  if (!box.Valid()) box = {c.GetTransform().Position(), c.GetTransform().Position()};
  c.bounds_ = box;
  c.motion_ = Vec3(0);
  c.proxy_ = broadphase_.CreateProxy(box, reinterpret_cast<std::uintptr_t>(&c), c.isTrigger);
  c.slot_ = static_cast<std::uint32_t>(colliders_.size());
  colliders_.push_back(&c);
}

void PhysicsSystem::Remove(Collider& c) {
  if (c.slot_ == UINT32_MAX) return;
  broadphase_.DestroyProxy(c.proxy_);
  Collider* last = colliders_.back();
  colliders_[c.slot_] = last;
  last->slot_ = c.slot_;
  colliders_.pop_back();
  c.slot_ = UINT32_MAX;
}

void PhysicsSystem::Report(Collider& self, Collider& other) {
  EngineAccess::SendTriggerEnter(self.Owner(), other);
}

void PhysicsSystem::MoveProxies() {
  // Each proxy spans where its shape was at the last step and where it is now, so that the pairs
  // of a sweep are among the candidates whichever of the two moved.
  for (Collider* c : colliders_) {
    const Aabb box = c->WorldBounds();
    if (!box.Valid()) {
      c->motion_ = Vec3(0);
      continue;
    }
    c->motion_ = box.Center() - c->bounds_.Center();
    broadphase_.MoveProxy(c->proxy_, box.Merged(c->bounds_));
    c->bounds_ = box;
  }
}

void PhysicsSystem::CheckCandidate(Candidate& k) {
  Collider* a = k.a.Get();
  Collider* b = k.b.Get();
  // A pair ends with either collider, or once its boxes are apart (the broadphase reports them
  // again when they meet again).
  if (!a || !b || !broadphase_.IsValid(k.pa) || !broadphase_.IsValid(k.pb) ||
      !broadphase_.GetAabb(k.pa).Overlaps(broadphase_.GetAabb(k.pb))) {
    k.a = nullptr;
    return;
  }
  // A pair enters when its shapes meet without having overlapped at the step's start (its last
  // end): a swept one wherever along the step they met, others where they end.
  std::optional<float> when;
  bool touching;
  if (a->swept || b->swept) {
    when = SweptContact(*a, a->motion_, *b, b->motion_);
    touching = when && ShapesOverlap(*a, *b);
  } else {
    touching = ShapesOverlap(*a, *b);
    if (touching) when = 1;
  }
  if (when && !k.touching) enters_.push_back({*when, static_cast<std::uint32_t>(enters_.size()), k.a, k.b});
  k.touching = touching;
}

void PhysicsSystem::Physics() {
  MoveProxies();
  broadphase_.UpdatePairs(newPairs_);
  for (const Broadphase::Pair& p : newPairs_)
    candidates_.push_back(
        {reinterpret_cast<Collider*>(p.userA), reinterpret_cast<Collider*>(p.userB), p.a, p.b});

  enters_.clear();
  for (Candidate& k : candidates_) CheckCandidate(k);
  std::erase_if(candidates_, [](const Candidate& k) { return !k.a; });

  // In the order the contacts happened, so that a bullet that flew through two enemies in one step
  // reaches the nearer one first (and is spent there). Callbacks last: they may destroy or disable
  // colliders, which the handles then read as gone.
  std::sort(enters_.begin(), enters_.end(), [](const Enter& x, const Enter& y) {
    return x.when < y.when || (x.when == y.when && x.found < y.found);
  });
  for (const Enter& e : enters_) {
    if (e.a && e.b) Report(*e.a, *e.b);
    if (e.a && e.b) Report(*e.b, *e.a);
  }
}

}  // namespace engine
