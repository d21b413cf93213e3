#pragma once
// Finds which colliders' world boxes began to overlap since the last update.
//
// Sort and sweep along z, the lane axis. The proxies stay sorted by their lower z bound from one
// update to the next, so coherent motion costs an insertion sort of a nearly sorted list; boxes
// that jump far (spawns, teleports) are sorted on their own and merged in with one pass. The sweep
// tests each box only against the boxes that start within its z range, eight at a time with vector
// compares. A pair cache remembers which pairs overlapped at the previous update, so only new
// overlaps are reported. Cost per update grows with the number of proxies and of boxes within
// reach of each other, never with all pairs. Nothing is allocated in an update once the proxy and
// pair counts have been reached before (reuse the same newPairs vector as well).
#include <cassert>
#include <cstdint>
#include <vector>

#include "engine/physics/Aabb.hpp"
#include "engine/physics/PairCache.hpp"

namespace engine {

/// Proxies (world boxes with a user value and a trigger flag) and the new overlaps among them; the
/// collider layer owns one and feeds it every frame. Not thread-safe; copyable.
class Broadphase {
 public:
  /// Names a proxy; reads as invalid (IsValid false) once the proxy is destroyed. Default: invalid.
  struct ProxyId {
    std::uint32_t index = UINT32_MAX;
    std::uint32_t generation = 0;
    bool operator==(const ProxyId&) const = default;
  };

  /// Two proxies whose boxes began to overlap, with the user values they were created with.
  /// a and b come in no particular order.
  struct Pair {
    ProxyId a;
    ProxyId b;
    std::uintptr_t userA = 0;
    std::uintptr_t userB = 0;
  };

  /// Adds a proxy with world box `box` (must be Valid), an opaque `user` value handed back in pairs,
  /// and its trigger flag: only pairs with at least one trigger are reported. It takes part from the
  /// next UpdatePairs on. At most PairCache::kMaxSlots (16M) proxies exist at once.
  ProxyId CreateProxy(const Aabb& box, std::uintptr_t user, bool trigger);
  /// Sets the world box of a live proxy (`box` must be Valid); takes effect at the next UpdatePairs.
  void MoveProxy(ProxyId id, const Aabb& box) {
    assert(IsValid(id) && "moving a destroyed proxy");
    assert(box.Valid() && "proxy box has NaN or min > max");
    proxies_[id.index].box = box;
  }
  /// Removes a live proxy; its pairs go silently. `id` is invalid from now on; its slot is reused
  /// only after the next UpdatePairs, so a proxy created in its place is always a new partner.
  void DestroyProxy(ProxyId id);

  /// True while the proxy named by `id` exists.
  bool IsValid(ProxyId id) const;
  /// The box last given to a live proxy.
  const Aabb& GetAabb(ProxyId id) const {
    assert(IsValid(id) && "reading a destroyed proxy");
    return proxies_[id.index].box;
  }
  /// Number of live proxies.
  std::size_t ProxyCount() const { return liveCount_; }
  /// Number of overlapping pairs (with a trigger) found by the last UpdatePairs.
  std::size_t PairCount() const { return pairCount_; }

  /// Finds the overlapping pairs of the current boxes (Aabb::Overlaps: touching counts) and writes to
  /// `newPairs` (cleared first) those that did not overlap at the previous update, each once. Pairs
  /// that still overlap are not reported again; a pair that separates and overlaps again is, if an
  /// update saw it apart. Deterministic: the same calls give the same pairs in the same order.
  void UpdatePairs(std::vector<Pair>& newPairs);

 private:
  static constexpr std::uint32_t kAlive = 1;
  static constexpr std::uint32_t kTrigger = 2;
  static constexpr std::size_t kBlock = 8;  // boxes per sweep step: two vectors of four

  struct Proxy {
    Aabb box;
    std::uint32_t generation = 0;
    std::uint32_t flags = 0;
  };

  // A proxy's place in the sort: the lower z bound it had at the last update.
  struct SortKey {
    float minZ;
    std::uint32_t slot;
  };

  // The boxes of the last update in sorted order, a column per field so that the sweep loads the
  // bounds of four boxes at once; tag is slot << 2 | flags. kBlock padding rows follow the last row.
  struct Columns {
    std::vector<float> minZ, maxZ, minX, maxX, minY, maxY;
    std::vector<std::uint32_t> tag;
  };

  // A step of the sweep with at least one hit: bit k stands for the pair of rows first and
  // start + k.
  struct HitBlock {
    std::uint32_t first;
    std::uint32_t start;
    unsigned bits;
  };

  /// Brings keys_ into minZ order for this update: refresh, shift near movers, merge far ones.
  void SortKeys();
  void RefreshKeys();
  std::size_t ShiftKeys();  // returns the number of keys kept in place; the rest are stragglers_
  void MergeStragglers(std::size_t placed);
  void FillColumns();
  void Sweep(std::vector<Pair>& newPairs);
  Pair MakePair(std::uint32_t a, std::uint32_t b) const;

  std::vector<Proxy> proxies_;
  std::vector<std::uintptr_t> users_;
  std::vector<SortKey> keys_;        // live proxies of the last update, by minZ
  std::vector<SortKey> stragglers_;  // far movers and new proxies of this update
  Columns columns_;
  std::vector<std::uint32_t> created_;
  std::vector<std::uint32_t> retired_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<HitBlock> blocks_;     // scratch of the sweep; only its front is meaningful
  std::vector<std::uint64_t> hits_;  // pair keys found by the sweep
  PairCache pairs_;
  std::size_t pairCount_ = 0;
  std::size_t liveCount_ = 0;
};

}  // namespace engine
