#pragma once
// Regions of the picture plane as signed distances, the building blocks every picture is drawn from.
#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace spritegen {

using Vec2 = glm::vec2;

/// An axis-aligned box in pixels (x right, y down); empty while min exceeds max.
struct Box {
  Vec2 min{1e9f};
  Vec2 max{-1e9f};
  /// The box widened by `by` pixels on every side.
  Box Grown(float by) const { return {min - Vec2(by), max + Vec2(by)}; }
  Box Joined(const Box& o) const { return {glm::min(min, o.min), glm::max(max, o.max)}; }
  Box Overlap(const Box& o) const { return {glm::max(min, o.min), glm::min(max, o.max)}; }
};

/// A region as a signed distance in pixels to its edge, negative inside, with a box holding every
/// point inside. The distance is exact for the primitives and a close bound for combinations, which
/// is what one-pixel edge smoothing needs.
class Shape {
 public:
  using Distance = std::function<float(Vec2)>;

  Shape(Distance distance, Box bounds) : distance_(std::move(distance)), bounds_(bounds) {}
  /// Signed distance in pixels from `p` to the edge.
  float operator()(Vec2 p) const { return distance_(p); }
  const Box& Bounds() const { return bounds_; }

  /// Points inside either shape.
  Shape operator|(const Shape& o) const;
  /// Points inside both shapes.
  Shape operator&(const Shape& o) const;
  /// Points inside this shape and outside `o`.
  Shape operator-(const Shape& o) const;
  /// The shape moved by `offset` pixels.
  Shape Moved(Vec2 offset) const;
  /// The shape turned by `radians` (clockwise on screen, as y points down) about `pivot`.
  Shape Turned(Vec2 pivot, float radians) const;
  /// The shape mirrored left to right about the vertical line x = `axis`.
  Shape Mirrored(float axis) const;
  /// The shape grown by `by` pixels on every side, rounding its corners; negative shrinks it.
  Shape Grown(float by) const;
  /// A band `width` pixels wide centred on the shape's edge.
  Shape Outline(float width) const;

 private:
  Distance distance_;
  Box bounds_;
};

Shape Circle(Vec2 centre, float radius);
/// An ellipse with half-axes `radii`; the distance is a first-order estimate, exact on the edge.
Shape Ellipse(Vec2 centre, Vec2 radii);
/// A rectangle from `min` to `max` with corners rounded by `radius` pixels.
Shape RoundRect(Vec2 min, Vec2 max, float radius);
Shape Rect(Vec2 min, Vec2 max);
/// A segment from `a` to `b` thickened by `radius` pixels, with round ends.
Shape Capsule(Vec2 a, Vec2 b, float radius);
/// A closed polygon through `points` in either winding; it may be concave but must not cross itself.
Shape Polygon(std::vector<Vec2> points);
/// A triangle, or a regular polygon with `sides` corners on a circle, the first at angle `turn`
/// (radians, 0 = right, clockwise).
Shape RegularPolygon(Vec2 centre, float radius, int sides, float turn);
/// A star with `points` tips on a circle of `outer` radius and notches at `inner` radius.
Shape Star(Vec2 centre, float outer, float inner, int points, float turn);
/// A circular band of `width` pixels on radius `radius`, from angle `from` to `to` (radians,
/// clockwise on screen, 0 = right), with round ends.
Shape Arc(Vec2 centre, float radius, float from, float to, float width);

}  // namespace spritegen
