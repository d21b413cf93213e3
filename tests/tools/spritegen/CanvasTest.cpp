#include <gtest/gtest.h>

#include <string>

#include "tools/spritegen/Canvas.hpp"

namespace {

using namespace spritegen;

// An edge through the middle of a pixel half covers it; pixels a whole pixel away are untouched.
TEST(Canvas, EdgesAreSmoothedOverOnePixel) {
  Canvas c(8, 1);
  c.Fill(Rect({-10, -10}, {3.5f, 10}), Color{1, 1, 1, 1});
  EXPECT_FLOAT_EQ(c.At(2, 0).a, 1);
  EXPECT_NEAR(c.At(3, 0).a, 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(c.At(4, 0).a, 0);
  // Edges on pixel borders stay crisp.
  Canvas crisp(4, 1);
  crisp.Fill(Rect({1, 0}, {3, 1}), Color{1, 1, 1, 1});
  EXPECT_FLOAT_EQ(crisp.At(0, 0).a, 0);
  EXPECT_FLOAT_EQ(crisp.At(1, 0).a, 1);
  EXPECT_FLOAT_EQ(crisp.At(3, 0).a, 0);
}

TEST(Canvas, CompositesOverInStraightColour) {
  Canvas c(1, 1);
  const Shape all = Rect({0, 0}, {1, 1});
  c.Fill(all, Color{0, 0, 1, 1});
  c.Fill(all, Color{1, 0, 0, 1}, 1, 0.5f);
  const Color mixed = c.At(0, 0);
  EXPECT_NEAR(mixed.r, 0.5f, 1e-5f);
  EXPECT_NEAR(mixed.b, 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(mixed.a, 1);
  // Half-transparent over nothing keeps its own colour, not one darkened by the empty canvas.
  Canvas alone(1, 1);
  alone.Fill(all, Color{0.2f, 0.6f, 1, 0.5f});
  EXPECT_NEAR(alone.At(0, 0).g, 0.6f, 1e-5f);
  EXPECT_NEAR(alone.At(0, 0).a, 0.5f, 1e-5f);
  // A layer goes over the same way.
  Canvas layer(1, 1);
  layer.Fill(all, Color{1, 0, 0, 0.5f});
  Canvas base(1, 1);
  base.Fill(all, Color{0, 0, 1, 1});
  base.Composite(layer);
  EXPECT_NEAR(base.At(0, 0).r, 0.5f, 1e-5f);
  EXPECT_NEAR(base.At(0, 0).b, 0.5f, 1e-5f);
  EXPECT_THROW(base.Composite(Canvas(2, 1)), std::invalid_argument);
}

TEST(Canvas, EraseAndClipCutOutWithSmoothedEdges) {
  Canvas c(4, 1);
  c.Fill(Rect({0, 0}, {4, 1}), Color{1, 1, 1, 1});
  c.Erase(Rect({0, 0}, {1, 1}));
  c.Clip(Rect({-5, -5}, {2.5f, 5}));
  EXPECT_FLOAT_EQ(c.At(0, 0).a, 0);
  EXPECT_FLOAT_EQ(c.At(1, 0).a, 1);
  EXPECT_NEAR(c.At(2, 0).a, 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(c.At(3, 0).a, 0);
}

TEST(Canvas, GradientsRunBetweenTheirEnds) {
  Canvas c(11, 1);
  c.Fill(Rect({0, 0}, {11, 1}), Linear({0.5f, 0}, {10.5f, 0}, Color{0, 0, 0, 1}, Color{1, 1, 1, 1}));
  EXPECT_NEAR(c.At(0, 0).r, 0, 1e-5f);
  EXPECT_NEAR(c.At(5, 0).r, 0.5f, 1e-5f);
  EXPECT_NEAR(c.At(10, 0).r, 1, 1e-5f);
  Canvas r(3, 1);
  r.Fill(Rect({0, 0}, {3, 1}), Radial({0.5f, 0.5f}, 2, Color{1, 1, 1, 1}, Color{0, 0, 0, 1}));
  EXPECT_NEAR(r.At(1, 0).r, 0.5f, 1e-5f);
  EXPECT_NEAR(r.At(2, 0).r, 0, 1e-5f);
}

// Invisible pixels next to drawn ones take their colour, so a filtered edge never darkens; far
// away they stay black.
TEST(Canvas, ExportBleedsColourIntoInvisibleNeighbours) {
  Canvas c(12, 1);
  c.Fill(Rect({0, 0}, {1, 1}), Color{1, 0.5f, 0, 1});
  const std::vector<std::uint8_t> rgba = c.ToRgba8();
  ASSERT_EQ(rgba.size(), 12u * 4);
  EXPECT_EQ(rgba[0], 255);
  EXPECT_EQ(rgba[3], 255);
  for (int x = 1; x <= 4; ++x) {
    EXPECT_EQ(rgba[x * 4 + 0], 255) << x;
    EXPECT_EQ(rgba[x * 4 + 1], 128) << x;
    EXPECT_EQ(rgba[x * 4 + 3], 0) << x;
  }
  EXPECT_EQ(rgba[11 * 4 + 0], 0);
}

struct UnitCase {
  std::string what;
  float scale;
  Vec2 origin;
  Box filled;   // in units
  int x, y;     // a pixel
  float alpha;  // its coverage
};

// A picture drawn in units lands where its scale and origin put it, with edges still smoothed over
// one pixel however small it is drawn.
TEST(Canvas, DrawsInUnitsAtItsScaleAndOrigin) {
  const UnitCase cases[] = {
      {"half size: the top-left quarter", 0.5f, Vec2(0), {{0, 0}, {8, 8}}, 3, 3, 1},
      {"half size: nothing beyond it", 0.5f, Vec2(0), {{0, 0}, {8, 8}}, 4, 3, 0},
      {"double size, moved right", 2, {2, 0}, {{0, 0}, {1, 1}}, 3, 1, 1},
      {"double size, left of the origin", 2, {2, 0}, {{0, 0}, {1, 1}}, 1, 0, 0},
      {"a quarter: an edge through a pixel's middle", 0.25f, Vec2(0), {{0, 0}, {6, 8}}, 1, 0, 0.5f},
  };
  for (const UnitCase& c : cases) {
    Canvas canvas(8, 8, c.scale, c.origin);
    canvas.Fill(Rect(c.filled.min, c.filled.max), Color{1, 1, 1, 1});
    EXPECT_NEAR(canvas.At(c.x, c.y).a, c.alpha, 1e-5f) << c.what;
    const Box b = canvas.Layer().Bounds();
    EXPECT_EQ(b.min, -c.origin / c.scale) << c.what;
    EXPECT_EQ(b.max, (Vec2(8) - c.origin) / c.scale) << c.what;
  }
  EXPECT_THROW(Canvas(4, 4, 0), std::invalid_argument);
}

TEST(Canvas, RefusesEmptySizesAndOutsidePixels) {
  EXPECT_THROW(Canvas(0, 4), std::invalid_argument);
  EXPECT_THROW(Canvas(4, -1), std::invalid_argument);
  EXPECT_THROW(Canvas(2, 2).At(2, 0), std::out_of_range);
}

}  // namespace
