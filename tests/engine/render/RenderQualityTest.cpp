/*
 * Walks quality levels 0 to 5, comparing some settings with a table of exact values and others
 * only with the level below. Each level is also made the application's current one, to show that
 * the current settings follow it. Levels outside the range are then expected to give the nearest
 * end.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.hpp"
#include "engine/render/RenderQuality.hpp"
#include "tests/support/World.hpp"

namespace engine {
namespace {

// Expected values for the settings that are checked exactly; label size and pixel ratio are
// checked by their order.
struct Row {
  float renderScale;
  int msaaSamples;
  bool flares;
  int skyBands;
};

// What each level sets, lowest first: fewer pixels and samples down the table, flares only off
// at the bottom, the sky banded on the three lowest levels.
TEST(RenderQuality, EachLevelSetsItsRow) {
  test::World world;
  const Row rows[] = {{0.5f, 0, false, 4}, {0.6f, 0, true, 8}, {0.75f, 2, true, 16},
                      {0.85f, 2, true, 0}, {1, 4, true, 0},    {1, 4, true, 0}};
  // Starting values for level 0, which has no level below it: any sensible label size is under
  // 1e9, and a pixel ratio below 1 is refused.
  float reach = 1e9f, pixelRatio = 1;
  for (int level = 0; level <= 5; ++level) {
    SCOPED_TRACE(level);
    const RenderQuality& q = RenderQuality::ForLevel(level);
    EXPECT_FLOAT_EQ(q.renderScale, rows[level].renderScale);
    EXPECT_EQ(q.msaaSamples, rows[level].msaaSamples);
    EXPECT_EQ(q.flares, rows[level].flares);
    EXPECT_EQ(q.skyBands, rows[level].skyBands);
    EXPECT_LT(q.minLabelPixels, reach) << "each level shows smaller labels than the one below";
    reach = q.minLabelPixels;
    EXPECT_GE(q.maxPixelRatio, pixelRatio)
        << "no level draws fewer pixels per point than the one below, nor than 1";
    pixelRatio = q.maxPixelRatio;
    EXPECT_EQ(RenderQuality::Names()[static_cast<size_t>(level)], std::string(q.name));
    Application::SetQualityLevel(level);
    // Compares addresses, so the current settings must be the same object as the level's row and
    // not an equal copy.
    EXPECT_EQ(&RenderQuality::Current(), &q);
  }
  EXPECT_FLOAT_EQ(RenderQuality::ForLevel(5).minLabelPixels, 1) << "every label a pixel high or more";
  // A level below the range gives the lowest row and one above it the highest: -3 acts as 0 and 17
  // as 5.
  EXPECT_EQ(&RenderQuality::ForLevel(-3), &RenderQuality::ForLevel(0));
  EXPECT_EQ(&RenderQuality::ForLevel(17), &RenderQuality::ForLevel(5));
}

}  // namespace
}  // namespace engine
