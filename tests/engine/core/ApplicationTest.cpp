/*
 * Checks how Application treats its quality level, its target frame rate and the addresses it is
 * asked to open. Each test makes its own World and goes through Application's static calls. The
 * address test reads each outcome from two places, the platform's list of opened URLs and the log.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/RenderQuality.hpp"
#include "tests/support/World.hpp"

using engine::Application;
using engine::RenderQuality;

namespace {

TEST(Application, OffersSixQualityLevelsThatReadBackWhatWasSet) {
  test::World world;
  EXPECT_EQ(RenderQuality::Names().size(), 6u);
  EXPECT_EQ(Application::QualityLevel(), 5) << "the highest by default";
  for (int level = 0; level < 6; ++level) {
    Application::SetQualityLevel(level);
    EXPECT_EQ(Application::QualityLevel(), level);
  }
  // Levels outside 0 to 5 go to the nearer end: 9 reads back as 5, and -1 as 0.
  Application::SetQualityLevel(9);
  EXPECT_EQ(Application::QualityLevel(), 5);
  Application::SetQualityLevel(-1);
  EXPECT_EQ(Application::QualityLevel(), 0);
}

TEST(Application, TargetFrameRateReadsBackAndNonPositiveMeansTheDisplaysPace) {
  test::World world;
  EXPECT_EQ(Application::TargetFrameRate(), -1);
  Application::SetTargetFrameRate(40);
  EXPECT_EQ(Application::TargetFrameRate(), 40);
  // Zero is not read back as it was given: it replaces the 40 with -1, the value seen before any
  // rate was set.
  Application::SetTargetFrameRate(0);
  EXPECT_EQ(Application::TargetFrameRate(), -1);
}

TEST(Application, OnlyWebAndStoreAddressesReachTheSystem) {
  const struct {
    const char* url;
    bool opened;
  } rows[] = {
      {"https://gatehold.example/terms", true},
      {"http://gatehold.example", true},
      {"HTTPS://gatehold.example", true},
      {"market://details?id=com.gatehold.game", true},
      {"#", false},
      {"", false},
      {"https://", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.com", false},
      {"/usr/bin/xterm", false},
      {"--help", false},
      {"https://gatehold.example/\nfile:///etc/passwd", false},
  };
  for (const auto& row : rows) {
    // One World per row, so that an address opened for an earlier row is not counted for this one.
    test::World world;
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    Application::OpenURL(row.url);
    engine::Log::SetEcho(true);
    const bool handed = !world.Platform().openedUrls.empty();
    EXPECT_EQ(handed, row.opened) << row.url;
    const bool warned = engine::Log::Contains("not opening");
    // Compared as a std::string, because == between two char pointers would compare addresses.
    EXPECT_EQ(warned, !row.opened && std::string(row.url) != "#")
        << row.url << ": anything refused but \"#\" is logged";
  }
}

}  // namespace
