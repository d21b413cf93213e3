// Long play: the campaign bot plays the whole campaign again and again in one process, each pass on
// storage emptied as on a fresh install, until the asked-for game time has passed. Nothing may log an
// error, every pass must be won, and the memory the game holds must not grow after the first mission.
//
// GATEHOLD_SOAK_SECONDS sets the game time to play (default 0: one pass of the campaign, the form
// that every test run plays); scripts/soak runs the two-hour form. Each pass prints one line with the
// resident memory (VmRSS, VmHWM) and the live heap, which is what a leak or an ever-growing cache
// shows in: under the address sanitizer, resident memory also holds the freed blocks it quarantines.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/prefs/Prefs.hpp"
#include "game/bot/CampaignBot.hpp"
#include "tests/e2e/MissionFixture.hpp"

// Provided by the address sanitizer's runtime when it is linked in; null otherwise.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace e2e {
namespace {

struct Memory {
  double rssMb = 0, hwmMb = 0;  // resident now and at the most so far
  double heapMb = 0;            // bytes handed out by the allocator and not yet freed
};

double StatusMb(const std::string& status, const char* field) {
  const std::size_t at = status.find(field);
  return at == std::string::npos
             ? 0
             : std::strtod(status.c_str() + at + std::char_traits<char>::length(field), nullptr) / 1024;
}

Memory Measure() {
  std::ifstream file("/proc/self/status");
  const std::string status((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  Memory m;
  m.rssMb = StatusMb(status, "VmRSS:");
  m.hwmMb = StatusMb(status, "VmHWM:");
  const std::size_t heap = __sanitizer_get_current_allocated_bytes ? __sanitizer_get_current_allocated_bytes()
                                                                   : mallinfo2().uordblks;
  m.heapMb = static_cast<double>(heap) / (1024 * 1024);
  return m;
}

double SoakSeconds() {
  const char* text = std::getenv("GATEHOLD_SOAK_SECONDS");
  return text ? std::strtod(text, nullptr) : 0;
}

// What each pass ends on: the last mission won, the game scene still loaded.
struct Pass {
  int attempts = 0;
  bool won = false;
  double gameSeconds = 0;  // since the soak began
  Memory after;
};

TEST(Soak, TheCampaignReplayedOnFreshStorageLogsNoErrorAndHoldsNoMoreMemoryAfterTheFirstMission) {
  test::World world(GameOptions(), test::TempPath("soak.db"));
  // As in the game's own headless runs: sounds are timed, not kept (the test world keeps them).
  world.Recorder().keepPlays = false;
  std::uint64_t frames = 0;
  const float frameSeconds = world.Runner().FrameSeconds();
  auto gameSeconds = [&] { return static_cast<double>(frames) * frameSeconds; };
  game::CampaignBot bot(world.Engine(), [&] {
    world.Step();
    ++frames;
  });

  const double goal = SoakSeconds();
  const auto wallStart = std::chrono::steady_clock::now();
  const Memory start = Measure();
  Memory firstMission;
  std::vector<Pass> passes;
  std::vector<Memory> missionEnds;  // after every attempt, in play order
  do {
    // Fresh storage: no progress, no guns; the balances start again at the starting amounts.
    ASSERT_TRUE(engine::Prefs().DeleteAll()) << engine::Prefs().LastError();
    Pass pass;
    pass.won = bot.Run([&](const game::CampaignAttempt& a) {
      ++pass.attempts;
      missionEnds.push_back(Measure());
      if (missionEnds.size() == 1) firstMission = missionEnds.back();
      if (!a.won) std::printf("soak: %s\n", a.Line().c_str());
    });
    pass.gameSeconds = gameSeconds();
    pass.after = Measure();
    passes.push_back(pass);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf(
        "soak: pass=%zu %s attempts=%d game=%.0fs wall=%.0fs rss=%.1fMB hwm=%.1fMB heap=%.1fMB log=%zu\n",
        passes.size(), pass.won ? "won" : "LOST", pass.attempts, pass.gameSeconds, wall, pass.after.rssMb,
        pass.after.hwmMb, pass.after.heapMb, engine::Log::Lines().size());
    std::fflush(stdout);
    ASSERT_TRUE(pass.won) << "pass " << passes.size() << " lost the campaign";
  } while (gameSeconds() < goal);

  const Memory end = Measure();
  double peakRss = 0, peakHeap = 0;
  for (const Memory& m : missionEnds) {
    peakRss = std::max(peakRss, m.rssMb);
    peakHeap = std::max(peakHeap, m.heapMb);
  }
  std::printf(
      "soak: game=%.0fs passes=%zu start rss=%.1fMB heap=%.1fMB; after the first mission rss=%.1fMB "
      "heap=%.1fMB; peak rss=%.1fMB heap=%.1fMB hwm=%.1fMB; end rss=%.1fMB heap=%.1fMB\n",
      gameSeconds(), passes.size(), start.rssMb, start.heapMb, firstMission.rssMb, firstMission.heapMb,
      peakRss, peakHeap, end.hwmMb, end.rssMb, end.heapMb);

  // The log keeps only its newest lines, so the count says whether any error was ever written and
  // the kept ones say which.
  EXPECT_EQ(engine::Log::Written(engine::LogLevel::Error), 0u);
  for (const engine::LogLine& line : engine::Log::Lines())
    EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
  // Every mission end holds one battle scene and the same catalogues; the battles differ in their
  // enemies, so the heap after any mission may exceed the first one's by what a battle can hold,
  // but not by anything that builds up from mission to mission or pass to pass.
  constexpr double kBattleMb = 4;
  for (std::size_t i = 0; i < missionEnds.size(); ++i)
    EXPECT_LE(missionEnds[i].heapMb, firstMission.heapMb + kBattleMb) << "after attempt " << i + 1;
  // Like for like: each pass ends on the same won last mission.
  for (const Pass& p : passes) EXPECT_LE(p.after.heapMb, passes.front().after.heapMb + 1) << p.gameSeconds;
}

}  // namespace
}  // namespace e2e
