#include "engine/physics/PhysicsSystem.hpp"

#include "engine/core/EngineAccess.hpp"
#include "engine/physics/Collider.hpp"

namespace engine {

void PhysicsSystem::Add(Collider& c) {
  if (c.slot_ != UINT32_MAX) return;
  Aabb box = c.WorldBounds();
  if (!box.Valid()) box = {c.GetTransform().Position(), c.GetTransform().Position()};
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

void PhysicsSystem::Physics() {
  for (Collider* c : colliders_) {
    const Aabb box = c->WorldBounds();
    if (box.Valid()) broadphase_.MoveProxy(c->proxy_, box);
  }
  broadphase_.UpdatePairs(newPairs_);
  for (const Broadphase::Pair& p : newPairs_)
    candidates_.push_back(
        {reinterpret_cast<Collider*>(p.userA), reinterpret_cast<Collider*>(p.userB), p.a, p.b});

  enters_.clear();
  for (Candidate& k : candidates_) {
    Collider* a = k.a.Get();
    Collider* b = k.b.Get();
    // A pair ends with either collider, or once its boxes are apart (the broadphase reports them
    // again when they meet again).
    if (!a || !b || !broadphase_.IsValid(k.pa) || !broadphase_.IsValid(k.pb) ||
        !broadphase_.GetAabb(k.pa).Overlaps(broadphase_.GetAabb(k.pb))) {
      k.a = nullptr;
      continue;
    }
    const bool touching = ShapesOverlap(*a, *b);
    if (touching && !k.touching) enters_.emplace_back(k.a, k.b);
    k.touching = touching;
  }
  std::erase_if(candidates_, [](const Candidate& k) { return !k.a; });

  // Callbacks last: they may destroy or disable colliders, which the handles then read as gone.
  for (auto& [a, b] : enters_) {
    if (a && b) Report(*a, *b);
    if (a && b) Report(*b, *a);
  }
}

}  // namespace engine
