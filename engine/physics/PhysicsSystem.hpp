#pragma once
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/physics/Broadphase.hpp"

namespace engine {

class Collider;

/// Finds the colliders whose shapes begin to overlap each frame (step 8) and reports them, in the
/// order the contacts happened within the step. The broadphase narrows the candidates to boxes that
/// overlap (each box spanning the collider's last and current place); each candidate pair is then
/// tested exactly every frame while its boxes overlap, so shapes that touch later are still
/// reported, once per new overlap. A pair with a swept collider enters when the shapes met at any
/// moment of the step, both moving (SweptContact), even if they are apart again at its end; any
/// other pair when they overlap at its end.
class PhysicsSystem : public EngineSystem {
 public:
  void Add(Collider& c);
  void Remove(Collider& c);
  void Physics() override;

 private:
  struct Candidate {
    Ref<Collider> a, b;
    Broadphase::ProxyId pa, pb;
    bool touching = false;  // the shapes overlapped at the end of the last step
  };
  struct Enter {
    float when;           // fraction of the step at which the shapes met
    std::uint32_t found;  // place in the candidate walk: keeps ties in a fixed order
    Ref<Collider> a, b;
  };
  void MoveProxies();
  /// Drops a candidate that ended (its `a` cleared) or notes its enter in enters_.
  void CheckCandidate(Candidate& k);
  static void Report(Collider& self, Collider& other);

  Broadphase broadphase_;
  std::vector<Collider*> colliders_;
  std::vector<Broadphase::Pair> newPairs_;
  std::vector<Candidate> candidates_;
  std::vector<Enter> enters_;
};

}  // namespace engine
