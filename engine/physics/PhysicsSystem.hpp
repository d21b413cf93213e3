#pragma once
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/physics/Broadphase.hpp"

namespace engine {

class Collider;

/// Finds the colliders whose shapes begin to overlap each frame (step 8) and reports them.
/// The broadphase narrows the candidates to boxes that overlap; each candidate pair is then tested
/// exactly every frame while its boxes overlap, so shapes that touch later are still reported,
/// once per new overlap.
class PhysicsSystem : public EngineSystem {
 public:
  void Add(Collider& c);
  void Remove(Collider& c);
  size_t ColliderCount() const { return colliders_.size(); }
  void Physics() override;

 private:
  struct Candidate {
    Ref<Collider> a, b;
    Broadphase::ProxyId pa, pb;
    bool touching = false;
  };
  static void Report(Collider& self, Collider& other);

  Broadphase broadphase_;
  std::vector<Collider*> colliders_;
  std::vector<Broadphase::Pair> newPairs_;
  std::vector<Candidate> candidates_;
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> enters_;
};

}  // namespace engine
