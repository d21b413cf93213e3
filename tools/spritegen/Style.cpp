/*
 * Holds the drawing helpers the scenes and icons share. Toy, Shine and Flag paint straight onto
 * the canvas, so later calls cover earlier ones, while Ridge, Merlons and ArchOpening only return
 * shapes for the caller to fill. The gradients run over a shape's box, so a loose box weakens the
 * shading seen.
 */
#include "tools/spritegen/Style.hpp"

#include <algorithm>
#include <cmath>

namespace spritegen {

Color Ink() { return Hex(0x2B2845); }

void Toy(Canvas& canvas, const Shape& shape, Color base, float ink) {
  // The grown ink goes first; the fill then covers all but its rim.
  if (ink > 0) canvas.Fill(shape.Grown(ink), Ink());
  const Box b = shape.Bounds();
  canvas.Fill(shape, Linear({0, b.min.y}, {0, b.max.y}, Tone(base, 0.18f), Tone(base, -0.18f)));
}

void Shine(Canvas& canvas, const Shape& shape, float opacity) {
  const Box b = shape.Bounds();
  canvas.Fill(shape, Linear({0, b.min.y}, {0, b.max.y}, Color{1, 1, 1, opacity}, Color{1, 1, 1, 0}));
}

Shape Ridge(float width, float base, float height, float waves, float phase, float step) {
  const float bottom = width + 8;
  std::vector<Vec2> points{{-8, bottom}};
  const int facets = static_cast<int>(std::ceil((width + 16) / step));
  for (int i = 0; i <= facets; ++i) {
    const float x = -8 + step * static_cast<float>(i);
    // The weights 0.5, 0.35 and 0.15 keep each point between `base - height` and `base`.
    const float t = x / width * 6.2831853f * waves + phase;
    points.push_back({x, base - height * (0.5f + 0.35f * std::sin(t) + 0.15f * std::sin(2.7f * t + 1.3f))});
  }
  points.push_back({points.back().x, bottom});
  return Polygon(std::move(points));
}

Shape Merlons(float x0, float x1, float y, float size) {
  Shape teeth = Rect({x0, y - size}, {x0 + size, y + 1});
  // From 0 to 50 with size 10, teeth start at 0, 20 and 40; the half pixel absorbs rounding at the
  // end.
  for (float x = x0 + 2 * size; x + size <= x1 + 0.5f; x += 2 * size)
    teeth = teeth | Rect({x, y - size}, {x + size, y + 1});
  return teeth;
}

Shape ArchOpening(float x0, float x1, float base, float height) {
  const float r = (x1 - x0) / 2;
  return Rect({x0, base - height + r}, {x1, base}) | Circle({x0 + r, base - height + r}, r);
}

void Flag(Canvas& canvas, Vec2 top, float size, Color colour) {
  canvas.Fill(Capsule(top, top + Vec2(0, size * 1.6f), std::max(1.2f, size * 0.1f)), Hex(0x5A4636));
  canvas.Fill(Polygon({top, top + Vec2(size * 1.3f, size * 0.35f), top + Vec2(0, size * 0.7f)}), colour);
}

Vec2 Polar(Vec2 centre, float radius, float angle) {
  return centre + radius * Vec2(std::cos(angle), std::sin(angle));
}

}  // namespace spritegen
