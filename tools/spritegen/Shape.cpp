/*
 * Builds regions as functions from a point to a signed distance, each paired with a box.
 * Primitives compute the distance directly, while operators and transforms wrap copies of their
 * operands in a new function, so a result does not need them to stay alive. Evaluating a combined
 * shape walks down that whole tree for one point. Moving, turning and mirroring map the queried
 * point back into the original shape, and carry the box forward to match.
 */
#include "tools/spritegen/Shape.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace spritegen {
namespace {

Box BoxOf(const std::vector<Vec2>& points) {
  Box box;
  for (Vec2 p : points) box = box.Joined({p, p});
  return box;
}

Vec2 Turn(Vec2 v, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

}  // namespace

Shape Shape::operator|(const Shape& o) const {
  return {[a = *this, b = o](Vec2 p) { return std::min(a(p), b(p)); }, bounds_.Joined(o.bounds_)};
}

Shape Shape::operator&(const Shape& o) const {
  return {[a = *this, b = o](Vec2 p) { return std::max(a(p), b(p)); }, bounds_.Overlap(o.bounds_)};
}

// Negating `b` swaps its inside and outside: a point 5 deep in this shape and 2 deep in `o` gives
// max(-5, 2) = 2, so outside. Cutting adds no points, so the box can stay.
Shape Shape::operator-(const Shape& o) const {
  return {[a = *this, b = o](Vec2 p) { return std::max(a(p), -b(p)); }, bounds_};
}

Shape Shape::Moved(Vec2 offset) const {
  return {[a = *this, offset](Vec2 p) { return a(p - offset); },
          {bounds_.min + offset, bounds_.max + offset}};
}

Shape Shape::Turned(Vec2 pivot, float radians) const {
  const Vec2 corners[] = {
      bounds_.min, {bounds_.max.x, bounds_.min.y}, bounds_.max, {bounds_.min.x, bounds_.max.y}};
  // The box around the turned corners may be looser than the shape but still holds it.
  Box box;
  for (Vec2 c : corners) {
    const Vec2 q = pivot + Turn(c - pivot, radians);
    box = box.Joined({q, q});
  }
  return {[a = *this, pivot, radians](Vec2 p) { return a(pivot + Turn(p - pivot, -radians)); }, box};
}

// Reflection swaps the box's sides: about axis 64, x from 10 to 40 becomes 88 to 118.
Shape Shape::Mirrored(float axis) const {
  return {[a = *this, axis](Vec2 p) {
            return a({2 * axis - p.x, p.y});
          },
          {{2 * axis - bounds_.max.x, bounds_.min.y}, {2 * axis - bounds_.min.x, bounds_.max.y}}};
}

Shape Shape::Grown(float by) const {
  // Shrinking keeps the old box, which still holds the smaller shape.
  return {[a = *this, by](Vec2 p) { return a(p) - by; }, bounds_.Grown(std::max(by, 0.0f))};
}

Shape Shape::Outline(float width) const {
  const float half = width / 2;
  return {[a = *this, half](Vec2 p) { return std::fabs(a(p)) - half; }, bounds_.Grown(half)};
}

Shape Circle(Vec2 centre, float radius) {
  return {[centre, radius](Vec2 p) { return glm::length(p - centre) - radius; },
          {centre - Vec2(radius), centre + Vec2(radius)}};
}

Shape Ellipse(Vec2 centre, Vec2 radii) {
  if (radii.x <= 0 || radii.y <= 0) throw std::invalid_argument("ellipse with a radius not above zero");
  return {[centre, radii](Vec2 p) {
            const Vec2 q = p - centre;
            const float k0 = glm::length(q / radii);
            const float k1 = glm::length(q / (radii * radii));
            // At the very centre the gradient vanishes; the point is then deep inside.
            if (k1 < 1e-6f) return -std::min(radii.x, radii.y);
            // With radii 20 and 10, a point 30 right of the centre has k0 = 1.5 and k1 = 0.075,
            // giving 1.5 * 0.5 / 0.075 = 10.
            return k0 * (k0 - 1) / k1;
          },
          {centre - radii, centre + radii}};
}

Shape RoundRect(Vec2 min, Vec2 max, float radius) {
  const Vec2 centre = (min + max) / 2.0f;
  const Vec2 half = (max - min) / 2.0f;
  // Corners cannot exceed half the shorter side: radius 20 on a 64 x 32 box becomes 16.
  radius = std::min({radius, half.x, half.y});
  return {[centre, half, radius](Vec2 p) {
            const Vec2 q = glm::abs(p - centre) - half + Vec2(radius);
            return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
          },
          {min, max}};
}

Shape Rect(Vec2 min, Vec2 max) { return RoundRect(min, max, 0); }

Shape Capsule(Vec2 a, Vec2 b, float radius) {
  return {[a, b, radius](Vec2 p) {
            const Vec2 pa = p - a, ba = b - a;
            const float len2 = glm::dot(ba, ba);
            // Equal ends leave no direction to project on, so h is 0 and the result is a circle
            // about `a`.
            const float h = len2 > 0 ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
            return glm::length(pa - ba * h) - radius;
          },
          Box{glm::min(a, b), glm::max(a, b)}.Grown(radius)};
}

Shape Polygon(std::vector<Vec2> points) {
  if (points.size() < 3) throw std::invalid_argument("polygon with fewer than three points");
  const Box box = BoxOf(points);
  return {[v = std::move(points)](Vec2 p) {
            float d2 = glm::dot(p - v[0], p - v[0]);
            float sign = 1;
            // Distance to the nearest edge; the sign flips at every edge a ray to the right crosses.
            for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
              const Vec2 e = v[j] - v[i], w = p - v[i];
              const Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
              d2 = std::min(d2, glm::dot(b, b));
              // One end is tested with >= and the other with <, so a ray through a corner where
              // the outline carries on upwards or downwards counts one crossing, not two. An odd
              // count leaves the sign negative.
              const bool up = p.y >= v[i].y, down = p.y<v[j].y, left = e.x * w.y> e.y * w.x;
              if ((up && down && left) || (!up && !down && !left)) sign = -sign;
            }
            return sign * std::sqrt(d2);
          },
          box};
}

// Fewer than three sides makes Polygon throw.
Shape RegularPolygon(Vec2 centre, float radius, int sides, float turn) {
  std::vector<Vec2> points;
  for (int i = 0; i < sides; ++i) {
    const float a = turn + 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(sides);
    points.push_back(centre + radius * Vec2(std::cos(a), std::sin(a)));
  }
  return Polygon(std::move(points));
}

Shape Star(Vec2 centre, float outer, float inner, int points, float turn) {
  std::vector<Vec2> corners;
  for (int i = 0; i < 2 * points; ++i) {
    // Five points give ten corners 36 degrees apart, tips at even i and notches at odd.
    const float a = turn + std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(points);
    corners.push_back(centre + (i % 2 ? inner : outer) * Vec2(std::cos(a), std::sin(a)));
  }
  return Polygon(std::move(corners));
}

Shape Arc(Vec2 centre, float radius, float from, float to, float width) {
  const float half = width / 2;
  const Vec2 ends[] = {centre + radius * Vec2(std::cos(from), std::sin(from)),
                       centre + radius * Vec2(std::cos(to), std::sin(to))};
  // `to` must not be below `from`: a negative span would leave only the two round ends.
  const float span = to - from;
  return {[=](Vec2 p) {
            const Vec2 q = p - centre;
            // Angle of p measured from `from` into [0, 2 pi).
            float a = std::atan2(q.y, q.x) - from;
            // From 180 degrees, a point at -90 starts as -270; floor(-0.75) = -1 adds a full turn,
            // giving 90.
            a -= 2 * std::numbers::pi_v<float> * std::floor(a / (2 * std::numbers::pi_v<float>));
            if (a <= span) return std::fabs(glm::length(q) - radius) - half;
            return std::min(glm::length(p - ends[0]), glm::length(p - ends[1])) - half;
          },
          {centre - Vec2(radius + half), centre + Vec2(radius + half)}};
}

}  // namespace spritegen
