// Trigger detection on a lane of walking enemies and flying bullets: our broadphase against an
// all-pairs baseline and Bullet's dynamic-tree broadphase, on the same boxes in the same run.
//
// Each benchmark iteration is one frame at 60 Hz: every collider moves, the structure is updated and
// the new overlapping pairs are found. Each box spans the collider's last and current place, as the
// physics feeds them so that swept bullets find what they flew through. The lane keeps about 5 colliders per
// metre of its 10 m width, so it grows with the count; what leaves an end comes back at the other, keeping
// the population steady. Counters: ns/frame, heap allocations per frame (after a warm-up), new and standing
// pairs, and ratios of best per-frame times within this run: x_ours (peer time / ours at the same count) and
// vs_linear_1k (our time per collider relative to 1k colliders; 1.0 is linear growth).
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "AllocationCounter.hpp"
#include "engine/physics/Broadphase.hpp"

namespace {

void* BulletAlloc(std::size_t size) { return bench::CountedMalloc(size); }
void BulletFree(void* p) { std::free(p); }

using engine::Aabb;
using engine::Vec3;

constexpr int kFrames = 600;
constexpr int kWarmupFrames = 60;

// Half enemies walking towards the gate (-z), half bullets flying down the lane (+z). Enemies and
// bullets both carry trigger colliders in the game, so every overlap counts.
class Lane {
 public:
  explicit Lane(int count) : length_(count / kPerMetre) {
    std::mt19937 rng(20261222u + count);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    for (int i = 0; i < count; ++i) {
      const bool enemy = i % 2 == 0;
      const Vec3 half = enemy ? Vec3(0.5f, 0.9f, 0.5f) : Vec3(0.1f, 0.1f, 0.1f);
      const float y = enemy ? 0.9f : uniform(0.8f, 1.4f);
      pos_.emplace_back(uniform(-kHalfWidth + half.x, kHalfWidth - half.x), y, uniform(0, length_));
      half_.push_back(half);
      speed_.push_back(enemy ? -uniform(1.5f, 3.0f) : uniform(20.0f, 30.0f));
      boxes_.push_back({pos_.back() - half, pos_.back() + half});
    }
  }

  /// Moves everything by one frame and refreshes Boxes().
  void Step() {
    for (std::size_t i = 0; i < pos_.size(); ++i) {
      const Aabb last{pos_[i] - half_[i], pos_[i] + half_[i]};
      float& z = pos_[i].z;
      z += speed_[i] * kDt;
      const bool wrapped = z < 0 || z > length_;
      if (z < 0) z += length_;
      if (z > length_) z -= length_;
      const Aabb now{pos_[i] - half_[i], pos_[i] + half_[i]};
      // One that comes back at the other end is a new arrival there, not a flight down the lane.
      boxes_[i] = wrapped ? now : now.Merged(last);
    }
  }
  const std::vector<Aabb>& Boxes() const { return boxes_; }

 private:
  static constexpr float kPerMetre = 5;
  static constexpr float kHalfWidth = 5;
  static constexpr float kDt = 1.0f / 60.0f;
  float length_;
  std::vector<Vec3> pos_, half_;
  std::vector<float> speed_;
  std::vector<Aabb> boxes_;
};

// The best per-frame time of this run so far by "method/count" (repetitions keep the fastest: this
// machine's noise only ever adds time), for the ratio counters.
std::map<std::string, double>& Measured() {
  static std::map<std::string, double> measured;
  return measured;
}

const double* Find(const std::string& key) {
  auto it = Measured().find(key);
  return it == Measured().end() ? nullptr : &it->second;
}

// Times the frames, then sets the shared counters and records the per-frame time under `key`.
template <class Frame>
void RunFrames(benchmark::State& state, const std::string& key, Frame&& frame) {
  for (int i = 0; i < kWarmupFrames; ++i) frame();
  std::uint64_t newPairs = 0;
  std::uint64_t allocations = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // Only what the frame itself allocates, not the benchmark library's bookkeeping.
    const std::uint64_t before = bench::Allocations();
    newPairs += frame();
    allocations += bench::Allocations() - before;
  }
  const double ns =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  const double frames = static_cast<double>(state.iterations());
  state.counters["ns/frame"] = ns / frames;
  state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
  state.counters["new_pairs/frame"] = static_cast<double>(newPairs) / frames;
  auto [it, first] = Measured().try_emplace(key, ns / frames);
  if (!first) it->second = std::min(it->second, ns / frames);
}

void BM_Broadphase(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Lane lane(count);
  engine::Broadphase bp;
  std::vector<engine::Broadphase::ProxyId> ids;
  for (int i = 0; i < count; ++i) ids.push_back(bp.CreateProxy(lane.Boxes()[i], std::uintptr_t(i), true));
  std::vector<engine::Broadphase::Pair> pairs;
  RunFrames(state, "ours/" + std::to_string(count), [&] {
    lane.Step();
    for (int i = 0; i < count; ++i) bp.MoveProxy(ids[i], lane.Boxes()[i]);
    bp.UpdatePairs(pairs);
    return pairs.size();
  });
  state.counters["pairs"] = static_cast<double>(bp.PairCount());
  // Per-collider cost relative to 1k colliders: 1.0 is linear growth.
  if (const double* small = Find("ours/1000"); small && count != 1000)
    state.counters["vs_linear_1k"] = Measured()["ours/" + std::to_string(count)] / *small / (count / 1000.0);
}

// Tests every pair every frame; a bit per pair remembers the previous frame's overlaps.
void BM_AllPairs(benchmark::State& state) {
  const std::size_t count = static_cast<std::size_t>(state.range(0));
  Lane lane(static_cast<int>(count));
  std::vector<std::uint64_t> was(count * count / 64 + 1), now(was.size());
  std::size_t standing = 0;
  RunFrames(state, "allpairs/" + std::to_string(count), [&] {
    lane.Step();
    const std::vector<Aabb>& boxes = lane.Boxes();
    std::fill(now.begin(), now.end(), 0);
    std::size_t fresh = 0;
    standing = 0;
    for (std::size_t i = 0; i < count; ++i)
      for (std::size_t j = i + 1; j < count; ++j)
        if (boxes[i].Overlaps(boxes[j])) {
          const std::size_t bit = i * count + j;
          now[bit / 64] |= std::uint64_t{1} << (bit % 64);
          fresh += (was[bit / 64] >> (bit % 64) & 1) == 0;
          ++standing;
        }
    std::swap(was, now);
    return fresh;
  });
  state.counters["pairs"] = static_cast<double>(standing);
  if (const double* ours = Find("ours/" + std::to_string(count)))
    state.counters["x_ours"] = Measured()["allpairs/" + std::to_string(count)] / *ours;
}

// Counts the pairs Bullet's pair cache adds, the way a ghost-object callback learns of new overlaps.
class AddedPairs : public btOverlappingPairCallback {
 public:
  btBroadphasePair* addOverlappingPair(btBroadphaseProxy*, btBroadphaseProxy*) override {
    ++added;
    return nullptr;
  }
  void* removeOverlappingPair(btBroadphaseProxy*, btBroadphaseProxy*, btDispatcher*) override {
    return nullptr;
  }
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy*, btDispatcher*) override {}
  std::uint64_t added = 0;
};

void BM_BulletDbvt(benchmark::State& state) {
  btAlignedAllocSetCustom(BulletAlloc, BulletFree);
  const int count = static_cast<int>(state.range(0));
  Lane lane(count);
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase bp;
  AddedPairs added;
  bp.getOverlappingPairCache()->setInternalGhostPairCallback(&added);
  auto bt = [](const Vec3& v) { return btVector3(v.x, v.y, v.z); };
  std::vector<btBroadphaseProxy*> proxies;
  for (int i = 0; i < count; ++i) {
    const Aabb& b = lane.Boxes()[i];
    proxies.push_back(bp.createProxy(bt(b.min), bt(b.max), BOX_SHAPE_PROXYTYPE, nullptr,
                                     btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter,
                                     &dispatcher));
  }
  RunFrames(state, "bullet/" + std::to_string(count), [&] {
    // Bullet pairs a moved proxy inside setAabb already, so the count spans the whole frame.
    const std::uint64_t before = added.added;
    lane.Step();
    for (int i = 0; i < count; ++i) {
      const Aabb& b = lane.Boxes()[i];
      bp.setAabb(proxies[i], bt(b.min), bt(b.max), &dispatcher);
    }
    bp.calculateOverlappingPairs(&dispatcher);
    return added.added - before;
  });
  state.counters["pairs"] = bp.getOverlappingPairCache()->getNumOverlappingPairs();
  if (const double* ours = Find("ours/" + std::to_string(count)))
    state.counters["x_ours"] = Measured()["bullet/" + std::to_string(count)] / *ours;
  for (btBroadphaseProxy* p : proxies) bp.destroyProxy(p, &dispatcher);
}

// Ours first, so the peers and the larger counts can report ratios to it.
BENCHMARK(BM_Broadphase)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AllPairs)->Arg(1000)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletDbvt)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
