/*
 * Checks shapes as signed distance functions: each table row builds a Shape, calls it at one point
 * and compares the result with a distance worked out by hand. Further tests check that the
 * bounding boxes follow turning, mirroring and intersection, and that degenerate polygons and
 * ellipses throw.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/spritegen/Shape.hpp"
#include "tools/spritegen/Style.hpp"

namespace {

using spritegen::Shape;
using spritegen::Vec2;

struct DistanceCase {
  std::string what;
  Shape shape;
  Vec2 point;
  float distance;  // expected signed distance in pixels, negative inside
};

// Distances near an edge decide the smoothed edge pixels, so they must be right in sign and size.
TEST(Shape, SignedDistancesOfPrimitivesAndCombinations) {
  using namespace spritegen;
  // The same corners in opposite orders: the sign must come from being inside, not from the
  // winding.
  const std::vector<Vec2> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const std::vector<Vec2> squareOtherWay{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
  // A U open at the top: its notch runs from x 4 to 6 down to y 6.
  const std::vector<Vec2> u{{0, 0}, {4, 0}, {4, 6}, {6, 6}, {6, 0}, {10, 0}, {10, 10}, {0, 10}};
  // Some rows worked through: the round rect's corner circle is centred at (6, 6), so (11, 11)
  // lies sqrt(50) from it, less the radius 4. The arc's nearest end to (0, -10) is (10, 0),
  // sqrt(200) away, less half the band width of 2. The outline's centre is 10 from the circle's
  // edge, less half of 4, giving 8.
  const DistanceCase cases[] = {
      {"circle inside", Circle({0, 0}, 5), {3, 0}, -2},
      {"circle outside", Circle({0, 0}, 5), {0, 8}, 3},
      {"rect past its side", Rect({0, 0}, {10, 4}), {5, 7}, 3},
      {"rect inside near a side", Rect({0, 0}, {10, 4}), {5, 3}, -1},
      {"round rect past a rounded corner", RoundRect({0, 0}, {10, 10}, 4), {11, 11}, std::sqrt(50.0f) - 4},
      {"capsule beside its segment", Capsule({0, 0}, {10, 0}, 2), {5, 3}, 1},
      {"capsule past its end", Capsule({0, 0}, {10, 0}, 2), {13, 0}, 1},
      {"polygon inside", Polygon(square), {5, 2}, -2},
      {"polygon other winding inside", Polygon(squareOtherWay), {5, 2}, -2},
      {"polygon outside", Polygon(square), {13, 5}, 3},
      {"concave polygon in its notch", Polygon(u), {5, 3}, 1},
      {"concave polygon in an arm", Polygon(u), {2, 3}, -2},
      {"ellipse on its long axis", Ellipse({0, 0}, {10, 4}), {12, 0}, 2},
      {"ellipse inside on its short axis", Ellipse({0, 0}, {10, 4}), {0, 3}, -1},
      {"arc on its band", Arc({0, 0}, 10, 0, Deg(90), 2), {0, 10}, -1},
      {"arc in its gap", Arc({0, 0}, 10, 0, Deg(90), 2), {0, -10}, std::sqrt(200.0f) - 1},
      {"union takes the nearer", Circle({0, 0}, 2) | Circle({10, 0}, 2), {7, 0}, 1},
      {"intersection takes the farther", Circle({0, 0}, 5) & Circle({6, 0}, 5), {0, 0}, 1},
      {"subtraction hollows out", Circle({0, 0}, 5) - Circle({0, 0}, 3), {0, 0}, 3},
      {"moved", Circle({0, 0}, 1).Moved({5, 0}), {5, 0}, -1},
      {"turned a quarter clockwise", Rect({0, -1}, {10, 1}).Turned({0, 0}, Deg(90)), {0, 8}, -1},
      {"mirrored", Rect({0, 0}, {2, 2}).Mirrored(5), {9, 1}, -1},
      {"grown", Circle({0, 0}, 2).Grown(3), {6, 0}, 1},
      {"outline inside its band", Circle({0, 0}, 10).Outline(4), {0, 0}, 8},
  };
  for (const DistanceCase& c : cases) EXPECT_NEAR(c.shape(c.point), c.distance, 0.02f) << c.what;
}

TEST(Shape, BoundsHoldEveryInsidePoint) {
  using namespace spritegen;
  // The quarter turn carries the end at (10, 0) to (0, 10), so the box must reach from y 0 to 10.
  // The 0.01 of slack absorbs rounding in the turn, and a looser box would pass too.
  const Shape turned = Rect({0, -1}, {10, 1}).Turned({0, 0}, Deg(90));
  EXPECT_LE(turned.Bounds().min.y, 0.01f);
  EXPECT_GE(turned.Bounds().max.y, 9.99f);
  // Mirroring about x 5 maps x to 10 - x, so 0 to 2 becomes 8 to 10 and the old maximum gives the
  // new minimum.
  const Shape mirrored = Rect({0, 0}, {2, 2}).Mirrored(5);
  EXPECT_FLOAT_EQ(mirrored.Bounds().min.x, 8);
  EXPECT_FLOAT_EQ(mirrored.Bounds().max.x, 10);
  // The circles span -1 to 1 and 0 to 2 in x; only the shared 0 to 1 may remain.
  const Shape both = Circle({0, 0}, 1) & Circle({1, 0}, 1);
  EXPECT_FLOAT_EQ(both.Bounds().min.x, 0);
  EXPECT_FLOAT_EQ(both.Bounds().max.x, 1);
}

TEST(Shape, RefusesDegenerateInput) {
  // Two points enclose no area.
  EXPECT_THROW(spritegen::Polygon({{0, 0}, {1, 1}}), std::invalid_argument);
  EXPECT_THROW(spritegen::Ellipse({0, 0}, {0, 3}), std::invalid_argument);
}

}  // namespace
