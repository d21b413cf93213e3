// Checks that a broadphase in steady state updates without touching the heap: every allocation of
// this test executable goes through the counting operator new below.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "engine/physics/Broadphase.hpp"

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace engine {
namespace {

// Walkers and fast movers on a lane, wrapping around at its ends, some destroyed and replaced
// every frame: the broadphase of a running battle.
TEST(BroadphaseAllocation, SteadyStateUpdatesDoNotAllocate) {
  constexpr int kCount = 2000;
  constexpr float kLength = kCount / 5.0f;
  std::mt19937 rng(7);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  struct Body {
    Broadphase::ProxyId id;
    Vec3 pos, half;
    float speed;
  };
  Broadphase bp;
  std::vector<Body> bodies;
  auto spawn = [&](int i) {
    const bool walker = i % 2 == 0;
    Body b{{},
           {uniform(-4.5f, 4.5f), 1, uniform(0, kLength)},
           walker ? Vec3(0.5f) : Vec3(0.1f),
           walker ? -uniform(0.02f, 0.05f) : uniform(0.3f, 0.5f)};
    b.id = bp.CreateProxy({b.pos - b.half, b.pos + b.half}, std::uintptr_t(i), true);
    return b;
  };
  for (int i = 0; i < kCount; ++i) bodies.push_back(spawn(i));
  std::vector<Broadphase::Pair> pairs;
  long reported = 0;
  auto frame = [&](int f) {
    for (int i = 0; i < kCount; ++i) {
      Body& b = bodies[i];
      if ((i + f) % 397 == 0) {
        bp.DestroyProxy(b.id);
        b = spawn(i);
        continue;
      }
      b.pos.z += b.speed;
      if (b.pos.z < 0) b.pos.z += kLength;
      if (b.pos.z > kLength) b.pos.z -= kLength;
      bp.MoveProxy(b.id, {b.pos - b.half, b.pos + b.half});
    }
    bp.UpdatePairs(pairs);
    reported += static_cast<long>(pairs.size());
  };
  for (int f = 0; f < 200; ++f) frame(f);
  const long before = gAllocations.load();
  for (int f = 200; f < 800; ++f) frame(f);
  EXPECT_EQ(gAllocations.load() - before, 0);
  EXPECT_GT(reported, 0);
}

}  // namespace
}  // namespace engine
