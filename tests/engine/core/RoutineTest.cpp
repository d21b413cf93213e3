/*
 * Checks when coroutines started on a component resume and what ends them. StartRoutine runs the
 * body at once up to its first wait; after that, stepping the world resumes it. The routines log
 * frame numbers or count their steps, so a test can tell from the log's length how often one ran.
 * Delayed calls made with Invoke are checked by the same frame arithmetic.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.hpp"
#include "tests/support/World.hpp"

using engine::GameObject;
using engine::NextFrame;
using engine::Routine;
using engine::WaitSeconds;

namespace {

struct Ticker : engine::Component {
  std::vector<std::string> log;
  Routine Waits(float seconds) {
    log.push_back("begin");
    co_await WaitSeconds(seconds);
    log.push_back("after " + std::to_string(engine::Time::FrameCount()));
  }
  // Never returns by itself. It logs once when started and once per frame after that, so after n
  // frames the log holds n + 1 entries unless something stopped it.
  Routine Frames() {
    for (;;) {
      log.push_back(std::to_string(engine::Time::FrameCount()));
      co_await NextFrame();
    }
  }
};

TEST(RoutineBasics, RunsToFirstWaitAndWaitZeroEndsNextFrame) {
  test::World world;
  Ticker& t = world.Engine().CreateObject("t").AddComponent<Ticker>();
  // A wait of zero still suspends: the second entry appears in frame 1, not during StartRoutine.
  t.StartRoutine(t.Waits(0));
  EXPECT_EQ(t.log, (std::vector<std::string>{"begin"}));
  world.Step();
  EXPECT_EQ(t.log.back(), "after 1");
}

TEST(RoutineBasics, WaitSecondsCountsGameTime) {
  test::World world;  // 60 frames a second
  Ticker& t = world.Engine().CreateObject("t").AddComponent<Ticker>();
  world.Step();  // frame 1: game time 1/60
  t.StartRoutine(t.Waits(0.5f));
  // The wait begins at frame 1 and needs 30 frames of 1/60 s. After 29 more the game clock has
  // moved 0.483 s, and the next step, frame 31, completes it.
  world.Step(29);
  EXPECT_EQ(t.log.size(), 1u);
  world.Step();
  EXPECT_EQ(t.log.back(), "after 31");
}

TEST(RoutineBasics, NextFrameResumesOncePerFrame) {
  test::World world;
  Ticker& t = world.Engine().CreateObject("t").AddComponent<Ticker>();
  t.StartRoutine(t.Frames());
  world.Step(3);
  EXPECT_EQ(t.log, (std::vector<std::string>{"0", "1", "2", "3"}));
}

TEST(RoutineBasics, TimeScaleZeroFreezesWaitsButNotFrames) {
  test::World world;
  Ticker& a = world.Engine().CreateObject("a").AddComponent<Ticker>();
  Ticker& b = world.Engine().CreateObject("b").AddComponent<Ticker>();
  a.StartRoutine(a.Waits(0.1f));
  b.StartRoutine(b.Frames());
  engine::Time::SetTimeScale(0);
  world.StepSeconds(5);
  EXPECT_EQ(a.log.size(), 1u);
  // One entry from the start and one for each of the 300 frames in 5 s.
  EXPECT_EQ(b.log.size(), 301u);
  engine::Time::SetTimeScale(1);
  world.StepSeconds(0.1f);
  EXPECT_EQ(a.log.size(), 2u);
}

// The routine logs frames 0 and 1, the latter while its component is disabled. Deactivating the
// object ends it for good: activating it again does not resume it, so the log stays at two.
TEST(RoutineBasics, DeactivationStopsRoutinesButDisablingDoesNot) {
  test::World world;
  Ticker& t = world.Engine().CreateObject("t").AddComponent<Ticker>();
  t.StartRoutine(t.Frames());
  t.SetEnabled(false);
  world.Step();
  EXPECT_EQ(t.log.size(), 2u);
  t.Owner().SetActive(false);
  world.Step(3);
  t.Owner().SetActive(true);
  world.Step(3);
  EXPECT_EQ(t.log.size(), 2u);
}

TEST(RoutineBasics, StopAllRoutinesAndDestructionEndThem) {
  test::World world;
  Ticker& t = world.Engine().CreateObject("t").AddComponent<Ticker>();
  t.StartRoutine(t.Frames());
  t.StartRoutine(t.Frames());
  world.Step();
  t.StopAllRoutines();
  world.Step(2);
  // Two routines, each with an entry at the start and one for the single frame before the stop.
  EXPECT_EQ(t.log.size(), 4u);
  Ticker& u = world.Engine().CreateObject("u").AddComponent<Ticker>();
  u.StartRoutine(u.Frames());
  // Destroys the owner while its routine is suspended, so the routine's frame has to be released
  // without being run to its end.
  engine::Destroy(u.Owner());
  world.Step(3);  // the routine ran no more and freed cleanly (checked by the sanitizers)
}

struct SelfStopper : engine::Component {
  int steps = 0;
  Routine Run() {
    for (;;) {
      ++steps;
      // Step 1 happens at the start, step 2 in frame 1 and step 3 in frame 2. The body still runs
      // on to its next wait, from which it is never resumed.
      if (steps == 3) Owner().SetActive(false);  // ends this very routine while it runs
      co_await NextFrame();
    }
  }
};

TEST(RoutineBasics, RoutineThatDeactivatesItsOwnObjectEnds) {
  test::World world;
  SelfStopper& s = world.Engine().CreateObject("s").AddComponent<SelfStopper>();
  s.StartRoutine(s.Run());
  world.Step(5);
  EXPECT_EQ(s.steps, 3);
}

struct Thrower : engine::Component {
  int steps = 0;
  Routine Run(bool standard) {
    ++steps;
    co_await NextFrame();
    ++steps;
    if (standard) throw std::runtime_error("the wall fell");
    // An int is not a std::exception, so the engine must also catch types that carry no message.
    throw 42;
  }
};

TEST(RoutineBasics, ARoutineThatThrowsIsLoggedAndEndsAlone) {
  test::World world;
  engine::Log::SetEcho(false);
  Thrower& t = world.Engine().CreateObject("Thrower").AddComponent<Thrower>();
  Ticker& other = world.Engine().CreateObject("Other").AddComponent<Ticker>();
  t.StartRoutine(t.Run(true));
  t.StartRoutine(t.Run(false));
  other.StartRoutine(other.Frames());
  world.Step(3);
  engine::Log::SetEcho(true);
  // Both runs count once before their wait and once after it, so each got as far as its throw and
  // the first failure did not stop the second run.
  EXPECT_EQ(t.steps, 4);
  EXPECT_TRUE(engine::Log::Contains("routine of Thrower failed: the wall fell"));
  EXPECT_EQ(other.log.size(), 4u);  // the other routine runs on
}

TEST(Delayed, InvokeRunsAfterGameTimeAndDiesWithOwner) {
  test::World world;
  Ticker& t = world.Engine().CreateObject("t").AddComponent<Ticker>();
  int calls = 0;
  t.Invoke([&] { ++calls; }, 0.5f);
  world.Step(29);
  EXPECT_EQ(calls, 0);
  world.Step();  // 30 frames of 1/60 s
  EXPECT_EQ(calls, 1);
  t.Invoke([&] { ++calls; }, 0.5f);
  // The owner goes before the second call is due, which cancels it: the count stays at 1 although
  // a full second passes.
  engine::Destroy(t.Owner());
  world.StepSeconds(1);
  EXPECT_EQ(calls, 1);
}

}  // namespace
