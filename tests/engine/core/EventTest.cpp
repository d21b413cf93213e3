/*
 * Checks the event's listener list while it is being changed, moved or destroyed, and the seeded
 * random ranges. Listeners leave a trace, either text in a vector or amounts added to a counter,
 * so that the total tells which of them ran.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Event.hpp"
#include "engine/core/Random.hpp"

TEST(Event, InvokesInOrderAndSurvivesChangesDuringInvoke) {
  engine::Event<int> e;
  std::vector<std::string> seen;
  engine::Event<int>::Token second = 0;
  e.Add([&](int v) {
    seen.push_back("first " + std::to_string(v));
    e.Remove(second);  // removed before its turn: not called
    e.Add([&](int w) { seen.push_back("late " + std::to_string(w)); });  // called from next time on
  });
  second = e.Add([&](int) { seen.push_back("second"); });
  e.Invoke(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"first 1"}));
  EXPECT_EQ(e.Count(), 2u);
  seen.clear();
  // The first listener adds another "late" one on this call too, but only the one added during the
  // first call has its turn now.
  e.Invoke(2);
  EXPECT_EQ(seen[0], "first 2");
  EXPECT_EQ(seen[1], "late 2");
}

TEST(Event, SubscriptionsLeaveWhenDroppedAndMayOutliveTheEvent) {
  int calls = 0;
  auto e = std::make_unique<engine::Event<>>();
  engine::Subscription kept = e->Subscribe([&] { ++calls; });
  {
    engine::Subscription dropped = e->Subscribe([&] { calls += 100; });
  }
  engine::Subscription handed;
  handed = e->Subscribe([&] { calls += 10; });
  engine::Subscription target = std::move(handed);
  e->Invoke();
  // 1 from `kept` and 10 from the handle moved into `target`; the dropped listener would have
  // shown as 100.
  EXPECT_EQ(calls, 11);
  // Moved, the listeners go along and their handles still reach them; a copy starts empty.
  engine::Event<> carried = std::move(*e);
  engine::Event<> copy = carried;
  EXPECT_EQ(copy.Count(), 0u);
  target.Reset();
  EXPECT_EQ(carried.Count(), 1u);
  carried.Invoke();
  EXPECT_EQ(calls, 12);
  *e = std::move(carried);
  // A listener may destroy the event's owner during the walk; the handles then remove nothing.
  engine::Subscription last = e->Subscribe([&] { e.reset(); });
  // `kept` runs first and brings the count to 13, then `last` destroys the event that is calling
  // it.
  e->Invoke();
  EXPECT_EQ(e, nullptr);
  EXPECT_EQ(calls, 13);
  EXPECT_FALSE(kept.Active());
  kept.Reset();
  last = engine::Subscription();
}

// Integer ranges leave out the upper bound, so Range(0, 3) yields 0 to 2, while the float range
// may reach it. An empty integer range returns its lower bound.
TEST(Random, RangesStayInBoundsAndRepeatWithTheSeed) {
  auto draw = [] {
    std::vector<float> seq;
    bool sawMin = false, sawLast = false;
    for (int i = 0; i < 2000; ++i) {
      const int v = engine::Random::Range(0, 3);
      EXPECT_TRUE(v >= 0 && v < 3) << v;
      sawMin |= v == 0;
      sawLast |= v == 2;
      const float f = engine::Random::Range(1.0f, 2.0f);
      EXPECT_TRUE(f >= 1.0f && f <= 2.0f) << f;
      // Adding both draws puts the integer and the float sequence into one comparison.
      seq.push_back(static_cast<float>(v) + f);
    }
    EXPECT_TRUE(sawMin && sawLast);
    return seq;
  };
  engine::Random::Seed(42);
  const auto first = draw();
  engine::Random::Seed(42);
  EXPECT_EQ(draw(), first);
  EXPECT_EQ(engine::Random::Range(5, 5), 5);
}
