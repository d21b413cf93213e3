#pragma once
#include "engine/core/Math.hpp"

namespace engine {

/// An axis-aligned rectangle in screen pixels, origin at the bottom-left corner, y up.
struct Rect {
  float x = 0, y = 0;           // bottom-left corner
  float width = 0, height = 0;  // never negative for rects the UI computes

  float XMax() const { return x + width; }
  float YMax() const { return y + height; }
  Vec2 Min() const { return {x, y}; }
  Vec2 Max() const { return {x + width, y + height}; }
  Vec2 Size() const { return {width, height}; }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  /// Edges included, so a point on the border between two rects hits both (the topmost wins).
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  /// The part of this rect inside `o`; zero width or height where they do not overlap.
  Rect Intersect(const Rect& o) const {
    const float x0 = x > o.x ? x : o.x, y0 = y > o.y ? y : o.y;
    const float x1 = XMax() < o.XMax() ? XMax() : o.XMax(), y1 = YMax() < o.YMax() ? YMax() : o.YMax();
    return {x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace engine
