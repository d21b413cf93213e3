// Why the engine's tick per object grows with the count: the same move as bench_engine's peers, with
// the objects laid out as the engine lays out its own. Each mover is a heap object of a component's
// size reached through a list of pointers, and moves a transform held inside a separate heap object of
// a game object's size, as Component::GetTransform() reaches its owner's. Nothing else of the engine
// runs, so what this loses from 1k to 100k objects is the cost of the layout alone: per object it
// touches two of the five allocations an object makes, instead of one small one. (It explains part
// of the engine's growth; see NOTES.md.)
// Counters: ns/obj and vs_1k (per-object time relative to 1k objects; 1.0 is flat).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Math.hpp"

namespace {

using engine::Quat;
using engine::Vec3;

constexpr float kDt = 1.0f / 60.0f;
constexpr std::int64_t kObjectFrames = 30'000'000;

// The sizes of the engine's GameObject (its transform inside) and of a one-float Component.
constexpr std::size_t kOwnerBytes = 160, kComponentBytes = 64;

struct Owner {
  void* header[2];  // where the engine keeps the object's name and flags
  Vec3 position;
  Quat rotation;
  std::byte rest[kOwnerBytes - 2 * sizeof(void*) - sizeof(Vec3) - sizeof(Quat)];
};
static_assert(sizeof(Owner) == kOwnerBytes);

class Part {
 public:
  virtual ~Part() = default;
  virtual void Update(float dt) = 0;
};

class ScatteredMover final : public Part {
 public:
  ScatteredMover(Owner& owner, float speed) : owner_(&owner), speed_(speed) {}
  void Update(float dt) override { owner_->position += owner_->rotation * Vec3(0, 0, speed_ * dt); }

 private:
  Owner* owner_;
  float speed_;
  bool live_ = true, started_ = true;
  std::byte rest_[kComponentBytes - sizeof(void*) * 2 - sizeof(float) - 2];
};
static_assert(sizeof(ScatteredMover) == kComponentBytes);

void BM_EngineLayout(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  std::vector<std::unique_ptr<Owner>> owners;
  std::vector<std::unique_ptr<ScatteredMover>> movers;
  std::vector<std::unique_ptr<std::uint32_t>> cells;  // the objects' and components' liveness cells
  std::vector<std::vector<Part*>> lists;              // each object's component list
  std::vector<Part*> updaters;
  // Allocated in the order the engine's Populate makes them: the object and its liveness cell, its
  // component list, the component and its cell; the lists above grow meanwhile, as the scene's do.
  lists.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    owners.push_back(std::make_unique<Owner>());
    cells.push_back(std::make_unique<std::uint32_t>(1));
    Owner& o = *owners.back();
    o.position = Vec3(static_cast<float>(i % 100), 0, static_cast<float>(i % 37));
    o.rotation = engine::QuatFromEuler(Vec3(0, static_cast<float>(i % 360), 0));
    lists.emplace_back();
    movers.push_back(std::make_unique<ScatteredMover>(o, 1.0f + static_cast<float>(i % 7)));
    lists.back().push_back(movers.back().get());
    cells.push_back(std::make_unique<std::uint32_t>(1));
    updaters.push_back(movers.back().get());
  }
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (Part* p : updaters) p->Update(kDt);
    benchmark::ClobberMemory();
  }
  const double ns =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  const double perObject = ns / static_cast<double>(state.iterations()) / static_cast<double>(count);
  static std::map<std::size_t, double> best;
  auto [it, first] = best.try_emplace(count, perObject);
  if (!first) it->second = std::min(it->second, perObject);
  state.counters["ns/obj"] = perObject;
  if (count != 1000 && best.count(1000)) state.counters["vs_1k"] = it->second / best[1000];
}

const bool kRegistered = [] {
  for (std::int64_t n : {1000, 10000, 100000})
    benchmark::RegisterBenchmark("BM_EngineLayout", BM_EngineLayout)
        ->Arg(n)
        ->Iterations(kObjectFrames / n)
        ->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
