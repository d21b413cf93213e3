#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/FramePacer.hpp"

namespace engine {
namespace {

// Time that moves only when the pacer sleeps or yields, or when a frame's work or swap is played.
// Sleeps overrun as an operating system's do, so that the schedule must not drift with them.
class FakeClock : public FramePacer::Clock {
 public:
  double Now() override { return now; }
  void Sleep(double seconds) override {
    slept += seconds;
    ++sleeps;
    now += seconds + kOverrun;
  }
  void Yield() override { now += kYield; }

  static constexpr double kOverrun = 0.0004, kYield = 0.00005;
  double now = 100;
  double slept = 0;  // asked of Sleep in the current frame
  int sleeps = 0;
};

struct PaceCase {
  std::string name;
  double refreshHz;
  bool vsyncAccepted;               // the driver took the swap interval
  bool swapWaits;                   // the swap really waits for the next refresh
  std::function<int(int)> target;   // target frame rate of frame i
  std::function<double(int)> work;  // seconds frame i takes before its swap
  int frames;
  std::function<double(int)> interval;  // expected seconds between frame i-1 and i
  std::function<bool(int)> waits;       // whether the pacer may wait before frame i
};

void PrintTo(const PaceCase& c, std::ostream* os) { *os << c.name; }

class FramePacerCase : public ::testing::TestWithParam<PaceCase> {};

TEST_P(FramePacerCase, WaitsWhatTheTargetAndTheDisplayAsk) {
  const PaceCase& c = GetParam();
  FakeClock clock;
  FramePacer pacer(clock);
  pacer.SetDisplay(c.refreshHz, c.vsyncAccepted);
  const double refresh = pacer.DisplayPeriod();
  double since = 0;  // seconds of the frames checked so far, against what they should have taken
  double expected = 0;
  for (int i = 0; i < c.frames; ++i) {
    clock.slept = 0;
    const double dt = pacer.BeginFrame(c.target(i));
    SCOPED_TRACE("frame " + std::to_string(i));
    EXPECT_GE(dt, 0);
    if (i == 0) {
      EXPECT_EQ(dt, 0);
    }
    if (!c.waits(i)) {
      EXPECT_EQ(pacer.LastWait(), 0) << "the pacer waited where it must not";
    }
    // Most of a wait is slept; only the last moment is spent yielding.
    if (pacer.LastWait() > 0) {
      EXPECT_GE(clock.slept, pacer.LastWait() - FramePacer::kSpinSeconds - 2 * FakeClock::kOverrun);
    }
    if (i > 0) {
      EXPECT_NEAR(dt, c.interval(i), 2 * FakeClock::kYield + 1e-9);
      since += dt;
      expected += c.interval(i);
    }
    clock.now += c.work(i);
    if (c.swapWaits) clock.now = std::ceil(clock.now / refresh - 1e-9) * refresh;
  }
  // Over many frames the overruns of sleeps and yields do not add up: the rate is exact.
  EXPECT_NEAR(since, expected, 2 * FakeClock::kYield + 1e-9);
}

constexpr double k30 = 1.0 / 30, k20 = 1.0 / 20, k60 = 1.0 / 60;
auto Always(int fps) {
  return [fps](int) { return fps; };
}
auto Each(double seconds) {
  return [seconds](int) { return seconds; };
}
auto Yes() {
  return [](int) { return true; };
}
auto No() {
  return [](int) { return false; };
}
constexpr int kJudged = FramePacer::kVsyncWindowFrames + 1;  // frames before vsync is judged

INSTANTIATE_TEST_SUITE_P(
    FramePacer, FramePacerCase,
    ::testing::Values(
        PaceCase{"Target30FastFramesSleepToTheTarget", 60, false, false, Always(30), Each(0.005), 60,
                 Each(k30), Yes()},
        PaceCase{"Target30SlowFramesNeverWait", 60, false, false, Always(30), Each(0.05), 30, Each(0.05),
                 No()},
        // After one slow frame the next is a full period away: no burst of short frames to catch up.
        PaceCase{"Target30OneSlowFrameIsNotCaughtUp", 60, false, false, Always(30),
                 [](int i) { return i == 5 ? 0.08 : 0.005; }, 20, [](int i) { return i == 6 ? 0.08 : k30; },
                 [](int i) { return i != 6; }},
        PaceCase{"Target30KeepsVsyncOutOfIt", 60, true, false, Always(30), Each(0.005), 40, Each(k30), Yes()},
        PaceCase{"DisplayPaceWithWorkingVsyncNeverSleeps", 60, true, true, Always(-1), Each(0.004), 120,
                 Each(k60), No()},
        PaceCase{"DisplayPaceWithVsyncAndSlowFramesNeverSleeps", 60, true, true, Always(-1), Each(0.03), 60,
                 Each(2 * k60), No()},
        PaceCase{"DisplayPaceWithoutSwapControlSleepsToTheRefresh", 60, false, false, Always(-1), Each(0.002),
                 60, Each(k60), Yes()},
        PaceCase{"DisplayPaceAtAnUnknownRefreshIs60", 0, false, false, Always(-1), Each(0.002), 30, Each(k60),
                 Yes()},
        PaceCase{"DisplayPaceAt144Hz", 144, false, false, Always(-1), Each(0.002), 60, Each(1.0 / 144),
                 Yes()},
        // The driver takes the swap interval but the swap returns at once: after one window of
        // fast frames the pacer sleeps to the refresh.
        PaceCase{"DisplayPaceWithIgnoredVsyncSleepsOnceSeen", 60, true, false, Always(-1), Each(0.002), 80,
                 [](int i) { return i <= kJudged ? 0.002 : k60; }, [](int i) { return i > kJudged; }},
        PaceCase{"ChangesOfTargetTakeEffectAtOnce", 60, false, false,
                 [](int i) { return i < 10   ? 30
                                    : i < 20 ? 20
                                    : i < 30 ? -1
                                             : 30; }, Each(0.005), 40,
                 [](int i) { return i < 10   ? k30
                                    : i < 20 ? k20
                                    : i < 30 ? k60
                                             : k30; }, Yes()},
        // From a slow cap to a fast one: the first frame under the new cap is already at its pace.
        PaceCase{"ChangeToAFasterTargetDoesNotBurst", 60, false, false, [](int i) { return i < 5 ? 20 : 40; },
                 Each(0.004), 15, [](int i) { return i < 5 ? k20 : 1.0 / 40; }, Yes()}),
    [](const ::testing::TestParamInfo<PaceCase>& info) { return info.param.name; });

TEST(FramePacer, SettingTheDisplayAgainJudgesVsyncAfresh) {
  FakeClock clock;
  FramePacer pacer(clock);
  pacer.SetDisplay(60, true);
  EXPECT_FALSE(pacer.SleepsToDisplay());
  EXPECT_EQ(pacer.Period(-1), 0);
  for (int i = 0; i < 2 * FramePacer::kVsyncWindowFrames; ++i) {
    pacer.BeginFrame(-1);
    clock.now += 0.001;
  }
  EXPECT_TRUE(pacer.SleepsToDisplay());
  EXPECT_NEAR(pacer.Period(-1), k60, 1e-12);
  pacer.SetDisplay(75, true);  // moved to another display
  EXPECT_FALSE(pacer.SleepsToDisplay());
  EXPECT_EQ(pacer.Period(30), k30);
}

TEST(FramePacer, RestartMakesTheNextFrameAFirstOne) {
  FakeClock clock;
  FramePacer pacer(clock);
  pacer.SetDisplay(60, false);
  pacer.BeginFrame(30);
  clock.now += 5;  // the loop stood still (a new engine was attached)
  pacer.Restart();
  EXPECT_EQ(pacer.BeginFrame(30), 0);
  EXPECT_EQ(pacer.LastWait(), 0);
  EXPECT_NEAR(pacer.BeginFrame(30), k30, 2 * FakeClock::kYield);
}

}  // namespace
}  // namespace engine
