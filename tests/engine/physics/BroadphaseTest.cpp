#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/Broadphase.hpp"

namespace engine {
namespace {

using Id = Broadphase::ProxyId;
using IdPair = std::pair<std::uint64_t, std::uint64_t>;
using UserPair = std::pair<std::uintptr_t, std::uintptr_t>;

Aabb Box(Vec3 center, Vec3 half) { return {center - half, center + half}; }

std::uint64_t Packed(Id id) { return (std::uint64_t{id.index} << 32) | id.generation; }

IdPair Ordered(Id a, Id b) {
  const std::uint64_t x = Packed(a), y = Packed(b);
  return x < y ? IdPair{x, y} : IdPair{y, x};
}

// Runs one update and returns its new pairs by user value, failing on a pair reported twice.
std::vector<UserPair> Update(Broadphase& bp) {
  std::vector<Broadphase::Pair> out;
  bp.UpdatePairs(out);
  std::vector<UserPair> users;
  for (const Broadphase::Pair& p : out)
    users.emplace_back(std::min(p.userA, p.userB), std::max(p.userA, p.userB));
  std::sort(users.begin(), users.end());
  EXPECT_EQ(std::adjacent_find(users.begin(), users.end()), users.end()) << "a pair was reported twice";
  return users;
}

using Pairs = std::vector<UserPair>;

TEST(Broadphase, NewOverlapIsReportedOnceWhileItLasts) {
  Broadphase bp;
  bp.CreateProxy(Box({0, 0, 0}, {1, 1, 1}), 1, true);
  const Id b = bp.CreateProxy(Box({1.5f, 0, 0}, {1, 1, 1}), 2, true);
  EXPECT_EQ(Update(bp), (Pairs{{1, 2}}));
  EXPECT_EQ(Update(bp), Pairs{});
  bp.MoveProxy(b, Box({0.5f, 0.2f, -0.7f}, {1, 1, 1}));
  EXPECT_EQ(Update(bp), Pairs{});
  EXPECT_EQ(bp.PairCount(), 1u);
}

TEST(Broadphase, OverlapAfterSeparationIsReportedAgain) {
  Broadphase bp;
  bp.CreateProxy(Box({0, 0, 0}, {1, 1, 1}), 1, true);
  const Id b = bp.CreateProxy(Box({0, 0, 1}, {1, 1, 1}), 2, false);
  EXPECT_EQ(Update(bp), (Pairs{{1, 2}}));
  bp.MoveProxy(b, Box({0, 0, 5}, {1, 1, 1}));
  EXPECT_EQ(Update(bp), Pairs{});
  EXPECT_EQ(bp.PairCount(), 0u);
  bp.MoveProxy(b, Box({0, 0, -1.5f}, {1, 1, 1}));
  EXPECT_EQ(Update(bp), (Pairs{{1, 2}}));
  // Apart and back again between two updates: no update saw the gap, so nothing is new.
  bp.MoveProxy(b, Box({0, 0, 9}, {1, 1, 1}));
  bp.MoveProxy(b, Box({0, 0, 1}, {1, 1, 1}));
  EXPECT_EQ(Update(bp), Pairs{});
}

TEST(Broadphase, TouchingBoxesOverlapAndAGapOfOneStepDoesNot) {
  const Aabb a{{0, 0, 0}, {1, 1, 1}};
  const float above = std::nextafter(1.0f, 2.0f);
  const float below = std::nextafter(0.0f, -1.0f);
  struct Row {
    const char* name;
    Aabb b;
    bool overlaps;
  };
  const Row rows[] = {
      {"face on +x", {{1, 0, 0}, {2, 1, 1}}, true},
      {"face on -y", {{0, -1, 0}, {1, 0, 1}}, true},
      {"face on +z", {{0, 0, 1}, {1, 1, 2}}, true},
      {"edge", {{1, 1, 0}, {2, 2, 1}}, true},
      {"corner", {{1, 1, 1}, {2, 2, 2}}, true},
      {"gap on +x", {{above, 0, 0}, {2, 1, 1}}, false},
      {"gap on -y", {{0, -1, 0}, {1, below, 1}}, false},
      {"gap on +z", {{0, 0, above}, {1, 1, 2}}, false},
      {"gap on -z", {{0, 0, -1}, {1, 1, below}}, false},
      {"contained", {{0.25f, 0.25f, 0.25f}, {0.5f, 0.5f, 0.5f}}, true},
      {"identical", a, true},
      {"point on a face", {{0.5f, 0.5f, 1}, {0.5f, 0.5f, 1}}, true},
      {"point just outside", {{0.5f, 0.5f, above}, {0.5f, 0.5f, above}}, false},
      {"crossing bar", {{-5, 0.5f, 0.5f}, {5, 0.5f, 0.5f}}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(a.Overlaps(row.b), row.overlaps);
    EXPECT_EQ(row.b.Overlaps(a), row.overlaps);
    Broadphase bp;
    // Both creation orders, so each box is once the earlier one along z.
    bp.CreateProxy(a, 1, true);
    bp.CreateProxy(row.b, 2, true);
    bp.CreateProxy(row.b, 3, true);
    bp.CreateProxy(a, 4, true);
    Pairs expected{{1, 4}, {2, 3}};
    if (row.overlaps) expected = {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};
    EXPECT_EQ(Update(bp), expected);
  }
}

TEST(Broadphase, OnlyPairsWithATriggerAreReported) {
  const struct {
    bool a, b, reported;
  } rows[] = {{true, true, true}, {true, false, true}, {false, true, true}, {false, false, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "triggers " << row.a << " " << row.b);
    Broadphase bp;
    bp.CreateProxy(Box({0, 0, 0}, {1, 1, 1}), 1, row.a);
    bp.CreateProxy(Box({0, 0, 0.5f}, {1, 1, 1}), 2, row.b);
    EXPECT_EQ(Update(bp), (row.reported ? Pairs{{1, 2}} : Pairs{}));
    EXPECT_EQ(bp.PairCount(), row.reported ? 1u : 0u);
  }
}

TEST(Broadphase, DestroyedProxyLeavesSilentlyAndItsSlotComesBackAsNewPartner) {
  Broadphase bp;
  const Id a = bp.CreateProxy(Box({0, 0, 0}, {1, 1, 1}), 1, false);
  const Id b = bp.CreateProxy(Box({0, 0, 0.5f}, {1, 1, 1}), 2, true);
  const Id c = bp.CreateProxy(Box({0, 0, -0.5f}, {1, 1, 1}), 3, true);
  EXPECT_EQ(Update(bp), (Pairs{{1, 2}, {1, 3}, {2, 3}}));

  bp.DestroyProxy(b);
  EXPECT_FALSE(bp.IsValid(b));
  EXPECT_EQ(Update(bp), Pairs{});
  EXPECT_EQ(bp.PairCount(), 1u);

  // The new proxy takes b's slot; it must still read as a new partner, and b's id stays dead.
  const Id d = bp.CreateProxy(Box({0, 0, 0.5f}, {1, 1, 1}), 4, true);
  EXPECT_EQ(d.index, b.index);
  EXPECT_FALSE(bp.IsValid(b));
  EXPECT_TRUE(bp.IsValid(d));
  EXPECT_EQ(Update(bp), (Pairs{{1, 4}, {3, 4}}));

  // Destroyed and replaced in one frame, at the same place.
  bp.DestroyProxy(c);
  const Id e = bp.CreateProxy(Box({0, 0, -0.5f}, {1, 1, 1}), 5, true);
  EXPECT_TRUE(bp.IsValid(e));
  EXPECT_EQ(Update(bp), (Pairs{{1, 5}, {4, 5}}));

  // Created and destroyed between two updates: never seen.
  bp.DestroyProxy(bp.CreateProxy(Box({0, 0, 0}, {1, 1, 1}), 6, true));
  EXPECT_EQ(Update(bp), Pairs{});
  EXPECT_EQ(bp.PairCount(), 3u);
  EXPECT_EQ(bp.ProxyCount(), 3u);

  for (Id id : {a, d, e}) bp.DestroyProxy(id);
  EXPECT_EQ(Update(bp), Pairs{});
  EXPECT_EQ(bp.PairCount(), 0u);
  EXPECT_EQ(bp.ProxyCount(), 0u);
}

TEST(Broadphase, PairApartForLongIsReportedAgainWhateverTheGap) {
  // Gaps around the 16-bit wrap of the pair cache's update stamps, where a stale stamp could
  // pass for the previous update's.
  for (int gap : {1, 65535, 65536, 65537, 131072}) {
    SCOPED_TRACE(testing::Message() << "apart for " << gap << " updates");
    Broadphase bp;
    bp.CreateProxy(Box({0, 0, 0}, {1, 1, 1}), 1, true);
    const Id b = bp.CreateProxy(Box({0, 0, 1}, {1, 1, 1}), 2, true);
    EXPECT_EQ(Update(bp), (Pairs{{1, 2}}));
    bp.MoveProxy(b, Box({0, 0, 10}, {1, 1, 1}));
    std::vector<Broadphase::Pair> out;
    for (int i = 0; i < gap; ++i) bp.UpdatePairs(out);
    bp.MoveProxy(b, Box({0, 0, 1}, {1, 1, 1}));
    EXPECT_EQ(Update(bp), (Pairs{{1, 2}}));
  }
}

// All-pairs model of the same rules: the answer the broadphase must give.
class Reference {
 public:
  void Create(Id id, const Aabb& box, bool trigger) { live_[Packed(id)] = {id, box, trigger}; }
  void Move(Id id, const Aabb& box) { live_.at(Packed(id)).box = box; }
  void Destroy(Id id) { live_.erase(Packed(id)); }

  std::set<IdPair> Update() {
    std::set<IdPair> now, fresh;
    for (auto i = live_.begin(); i != live_.end(); ++i)
      for (auto j = std::next(i); j != live_.end(); ++j)
        if ((i->second.trigger || j->second.trigger) && i->second.box.Overlaps(j->second.box))
          now.insert(Ordered(i->second.id, j->second.id));
    for (const IdPair& p : now)
      if (!previous_.count(p)) fresh.insert(p);
    previous_ = std::move(now);
    return fresh;
  }
  std::size_t PairCount() const { return previous_.size(); }

 private:
  struct Proxy {
    Id id;
    Aabb box;
    bool trigger;
  };
  std::map<std::uint64_t, Proxy> live_;
  std::set<IdPair> previous_;
};

std::set<IdPair> UpdateIds(Broadphase& bp) {
  std::vector<Broadphase::Pair> out;
  bp.UpdatePairs(out);
  std::set<IdPair> ids;
  for (const Broadphase::Pair& p : out) EXPECT_TRUE(ids.insert(Ordered(p.a, p.b)).second) << "reported twice";
  return ids;
}

// Runs the broadphase and the reference side by side; every update must agree.
class CrossCheck {
 public:
  Id Create(const Aabb& box, bool trigger) {
    const Id id = bp.CreateProxy(box, Packed(Id{}) ^ next_++, trigger);
    ref.Create(id, box, trigger);
    return id;
  }
  void Move(Id id, const Aabb& box) {
    bp.MoveProxy(id, box);
    ref.Move(id, box);
  }
  void Destroy(Id id) {
    bp.DestroyProxy(id);
    ref.Destroy(id);
  }
  // Returns the number of new pairs, after checking them and the standing pair count.
  std::size_t Check(int frame) {
    const std::set<IdPair> expected = ref.Update();
    EXPECT_EQ(UpdateIds(bp), expected) << "frame " << frame;
    EXPECT_EQ(bp.PairCount(), ref.PairCount()) << "frame " << frame;
    return expected.size();
  }

  Broadphase bp;
  Reference ref;

 private:
  std::uintptr_t next_ = 0;
};

TEST(Broadphase, BoxSweptAcrossARowMeetsEachOnceAndAgainAfterJumpingBack) {
  CrossCheck check;
  std::vector<Id> row;
  for (int k = 0; k < 64; ++k) row.push_back(check.Create(Box({0, 0, float(k)}, {0.5f, 0.5f, 0.25f}), false));
  const Id probe = check.Create(Box({0, 0, -2}, {0.5f, 0.5f, 0.1f}), true);
  std::size_t met = check.Check(0);
  int frame = 1;
  for (float z = -2; z < 66; z += 0.3f, ++frame) {
    check.Move(probe, Box({0, 0, z}, {0.5f, 0.5f, 0.1f}));
    met += check.Check(frame);
  }
  EXPECT_EQ(met, row.size());
  // One jump from the far end back to the start, then one jump the other way.
  check.Move(probe, Box({0, 0, 0}, {0.5f, 0.5f, 0.1f}));
  EXPECT_EQ(check.Check(frame++), 1u);
  check.Move(probe, Box({0, 0, 63}, {0.5f, 0.5f, 0.1f}));
  EXPECT_EQ(check.Check(frame++), 1u);
}

TEST(Broadphase, ManyBoxesJumpingBothWaysAtOnceKeepTheOrder) {
  CrossCheck check;
  std::vector<Id> row;
  for (int k = 0; k < 200; ++k)
    row.push_back(check.Create(Box({float(k % 3), 0, float(k) * 0.5f}, {0.6f, 0.5f, 0.3f}), k % 2 == 0));
  check.Check(0);
  // The first 50 jump past the end and the last 50 jump before the start, in one frame.
  for (int k = 0; k < 50; ++k) {
    check.Move(row[k], Box({float(k % 3), 0, 120.0f + float(k) * 0.5f}, {0.6f, 0.5f, 0.3f}));
    check.Move(row[199 - k], Box({float(k % 3), 0, -20.0f - float(k) * 0.5f}, {0.6f, 0.5f, 0.3f}));
  }
  EXPECT_GT(check.Check(1), 0u);
  // And every box reversed in one frame: the worst order the list can be left in.
  for (int k = 0; k < 200; ++k)
    check.Move(row[k], Box({float(k % 3), 0, 100.0f - float(k) * 0.5f}, {0.6f, 0.5f, 0.3f}));
  check.Check(2);
}

struct Scenario {
  const char* name;
  unsigned seed;
  int count;
  int frames;
  float laneLength;
  float maxSpeed;    // metres per frame along z
  float churn;       // chance per frame that a proxy is destroyed and another created
  float jumpChance;  // chance per frame that a proxy jumps anywhere in the lane
  float grid;        // positions snapped to this step (0: none), so bounds often coincide
};

void PrintTo(const Scenario& sc, std::ostream* os) { *os << sc.name; }

class BroadphaseRandom : public testing::TestWithParam<Scenario> {};

TEST_P(BroadphaseRandom, AgreesWithAllPairsEveryFrame) {
  const Scenario& sc = GetParam();
  std::mt19937 rng(sc.seed);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  auto chance = [&](float p) { return uniform(0, 1) < p; };
  auto snap = [&](float v) { return sc.grid > 0 ? std::round(v / sc.grid) * sc.grid : v; };

  struct Body {
    Id id;
    Vec3 pos, half;
    float speed;
  };
  CrossCheck check;
  auto spawn = [&]() {
    Body b;
    b.pos = {uniform(-5, 5), uniform(0, 1), uniform(0, sc.laneLength)};
    // Mostly game-sized boxes, a few points and a few reaching along the whole lane.
    const float kind = uniform(0, 1);
    b.half = kind < 0.05f   ? Vec3(0)
             : kind < 0.08f ? Vec3(uniform(0, 1), 0.5f, sc.laneLength * 0.5f)
                            : Vec3(snap(uniform(0.05f, 1)), snap(uniform(0.05f, 1)), snap(uniform(0.05f, 1)));
    b.speed = uniform(-sc.maxSpeed, sc.maxSpeed);
    b.id = check.Create({b.pos - b.half, b.pos + b.half}, chance(0.5f));
    return b;
  };
  std::vector<Body> bodies;
  for (int i = 0; i < sc.count; ++i) bodies.push_back(spawn());
  check.Check(0);
  std::size_t reported = 0;
  for (int frame = 1; frame <= sc.frames; ++frame) {
    for (Body& b : bodies) {
      if (chance(sc.churn)) {
        check.Destroy(b.id);
        b = spawn();
        continue;
      }
      b.pos.z += b.speed;
      b.pos.x = std::clamp(b.pos.x + uniform(-0.05f, 0.05f), -5.0f, 5.0f);
      if (b.pos.z < 0) b.pos.z += sc.laneLength;
      if (b.pos.z > sc.laneLength) b.pos.z -= sc.laneLength;
      if (chance(sc.jumpChance)) b.pos.z = uniform(0, sc.laneLength);
      const Vec3 at{snap(b.pos.x), snap(b.pos.y), snap(b.pos.z)};
      check.Move(b.id, {at - b.half, at + b.half});
    }
    reported += check.Check(frame);
    if (testing::Test::HasFailure()) break;
  }
  EXPECT_GT(reported, std::size_t(sc.frames)) << "the scenario hardly produced any overlaps";
}

INSTANTIATE_TEST_SUITE_P(Motion, BroadphaseRandom,
                         testing::Values(Scenario{"CoherentLane", 1, 400, 400, 80, 0.4f, 0, 0, 0},
                                         Scenario{"SnappedBoundsTie", 2, 300, 300, 40, 0.25f, 0, 0, 0.125f},
                                         Scenario{"ChurnAndJumps", 3, 300, 300, 60, 0.4f, 0.03f, 0.02f, 0},
                                         Scenario{"DensePile", 4, 150, 200, 4, 1.0f, 0.05f, 0.2f, 0.25f},
                                         Scenario{"FastAndSparse", 5, 200, 300, 400, 3.0f, 0.01f, 0.01f, 0}),
                         [](const testing::TestParamInfo<Scenario>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace engine
