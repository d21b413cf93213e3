// The real frame loop in a real window holds the target frame rate: however slow or loaded the
// machine, frames never come faster than the target (or the display's refresh) allows. How close
// to the target they come is measured in bench/cpu_pacing.sh, not here.
#include <gtest/gtest.h>

#include "engine/core/Application.hpp"
#include "tests/window/GlWindow.hpp"

namespace engine {
namespace {

class FramePacingWindow : public GlWindow {};

TEST_F(FramePacingWindow, FramesComeNoFasterThanTheTargetAllows) {
  for (int fps : {30, -1, 20}) {
    SCOPED_TRACE("target " + std::to_string(fps));
    Application::SetTargetFrameRate(fps);
    // Frames enough for the pacer to see whether vsync holds the display's pace.
    for (int i = 0; i <= FramePacer::kVsyncWindowFrames + 1; ++i) app->RunFrame(world->Engine());
    const double period = app->Pacer().Period(fps);
    if (fps > 0) {
      EXPECT_DOUBLE_EQ(period, 1.0 / fps);
    } else if (period == 0) {
      EXPECT_FALSE(app->Pacer().SleepsToDisplay());  // a display whose vsync holds the pace
      continue;
    } else {
      EXPECT_DOUBLE_EQ(period, app->Pacer().DisplayPeriod());
    }
    const int frames = 12;
    double seconds = 0;
    for (int i = 0; i < frames; ++i) seconds += app->RunFrame(world->Engine());
    EXPECT_LE(frames, seconds / period + 1) << frames << " frames in " << seconds << " s";
  }
}

}  // namespace
}  // namespace engine
