#include "engine/physics/Collider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace engine {

ENGINE_COMPONENT(SphereCollider) {
  Field("isTrigger", &SphereCollider::isTrigger);
  Field("swept", &SphereCollider::swept);
  Field("center", &SphereCollider::center);
  Field("radius", &SphereCollider::radius);
}
ENGINE_COMPONENT(BoxCollider) {
  Field("isTrigger", &BoxCollider::isTrigger);
  Field("swept", &BoxCollider::swept);
  Field("center", &BoxCollider::center);
  Field("size", &BoxCollider::size);
}

void Collider::OnEnable() { Engine::Current().System<PhysicsSystem>().Add(*this); }
void Collider::OnDisable() { Engine::Current().System<PhysicsSystem>().Remove(*this); }

Vec3 SphereCollider::WorldCenter() const { return GetTransform().TransformPoint(center); }

float SphereCollider::WorldRadius() const {
  const Vec3 s = glm::abs(GetTransform().LossyScale());
  return radius * std::max({s.x, s.y, s.z});
}

Aabb SphereCollider::WorldBounds() const {
  const Vec3 c = WorldCenter();
  const float r = WorldRadius();
  return {c - Vec3(r), c + Vec3(r)};
}

Vec3 BoxCollider::WorldCenter() const { return GetTransform().TransformPoint(center); }
Vec3 BoxCollider::WorldHalfExtents() const { return glm::abs(size * GetTransform().LossyScale()) * 0.5f; }

Aabb BoxCollider::WorldBounds() const {
  const glm::mat3 r = glm::mat3_cast(GetTransform().Rotation());
  const Vec3 h = WorldHalfExtents();
  // The box's extent along each world axis: the absolute rotation applied to the half extents.
  const Vec3 e = glm::abs(r[0]) * h.x + glm::abs(r[1]) * h.y + glm::abs(r[2]) * h.z;
  const Vec3 c = WorldCenter();
  return {c - e, c + e};
}

namespace {

// The bounds of the pieces of a path from `p` by `d` against the box [-h, h]: 0, 1 and every t
// between at which a coordinate crosses a face plane, in order. Returns how many.
int PieceBounds(Vec3 p, Vec3 d, Vec3 h, float (&cuts)[8]) {
  cuts[0] = 0;
  cuts[1] = 1;
  int n = 2;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0) continue;
    for (float plane : {-h[i], h[i]}) {
      const float t = (plane - p[i]) / d[i];
      if (t > 0 && t < 1) cuts[n++] = t;
    }
  }
  std::sort(cuts, cuts + n);
  return n;
}

// The squared distance from the box at t0 + s on the piece that holds `mid`: a s^2 + b s + c,
// summed over the axes the centre is outside of there.
struct Quadratic {
  float a = 0, b = 0, c = 0;
};

Quadratic PieceDistance2(Vec3 p, Vec3 d, Vec3 h, float t0, float mid) {
  Quadratic q;
  for (int i = 0; i < 3; ++i) {
    const float x = p[i] + mid * d[i];
    if (x >= -h[i] && x <= h[i]) continue;
    const float e = p[i] + t0 * d[i] - (x > h[i] ? h[i] : -h[i]);
    q.a += d[i] * d[i];
    q.b += 2 * e * d[i];
    q.c += e * e;
  }
  return q;
}

// The first t in [0, 1] at which a sphere of `radius` whose centre moves from `p` by `d` touches
// the box [-h, h]. Along the path the squared distance from the centre to the box is a piecewise
// quadratic of t, with a new piece wherever a coordinate crosses a face plane, and convex: so the
// pieces are searched in order and the first that comes within reach holds the first contact.
// A box with h = 0 is a point, which makes this a sphere-sphere sweep too.
std::optional<float> SweepSphereBox(Vec3 p, Vec3 d, Vec3 h, float radius) {
  float cuts[8];
  const int n = PieceBounds(p, d, h, cuts);
  const float reach2 = radius * radius;
  for (int k = 0; k + 1 < n; ++k) {
    const float t0 = cuts[k], t1 = cuts[k + 1];
    const auto [a, b, c] = PieceDistance2(p, d, h, t0, (t0 + t1) * 0.5f);
    if (c <= reach2) return t0;
    const float disc = b * b - 4 * a * (c - reach2);
    if (b >= 0 || disc < 0) continue;  // not closing in, or passing by, on this piece
    // The nearer root, in the form that keeps its precision when it is small.
    const float s = 2 * (c - reach2) / (std::sqrt(disc) - b);
    if (t0 + s <= t1) return t0 + s;
  }
  return std::nullopt;
}

struct BoxShape {
  Vec3 center;
  glm::mat3 axes;
  Vec3 half;
};

BoxShape ShapeOf(const BoxCollider& b) {
  return {b.WorldCenter(), glm::mat3_cast(b.GetTransform().Rotation()), b.WorldHalfExtents()};
}

// A sphere centred at `center` that moved by `motion`, against a standing box.
std::optional<float> SweepSphereBox(Vec3 center, Vec3 motion, float radius, const BoxShape& box) {
  const glm::mat3 toBox = glm::transpose(box.axes);
  return SweepSphereBox(toBox * (center - motion - box.center), toBox * motion, box.half, radius);
}

// Two boxes, `a` moved by `motion` against a standing `b`, turned as they are now: the separating
// axis test of oriented boxes (3 + 3 face axes and 9 edge cross products) with, on each axis, the
// span of the step during which the projections overlap. Contact holds where all spans meet.
std::optional<float> SweepBoxBox(const BoxShape& a, Vec3 motion, const BoxShape& b) {
  const Vec3 start = b.center - (a.center - motion);
  float enter = 0, leave = 1;
  auto narrow = [&](Vec3 axis) {
    if (glm::dot(axis, axis) < 1e-10f) return true;  // parallel edges give no axis
    float reach = 0;
    for (int i = 0; i < 3; ++i)
      reach +=
          a.half[i] * std::abs(glm::dot(a.axes[i], axis)) + b.half[i] * std::abs(glm::dot(b.axes[i], axis));
    // The gap between the centres along the axis over the step: from + t * rate.
    const float from = glm::dot(start, axis);
    const float rate = -glm::dot(motion, axis);
    if (rate == 0) return std::abs(from) <= reach;
    const float t0 = (-reach - from) / rate, t1 = (reach - from) / rate;
    enter = std::max(enter, std::min(t0, t1));
    leave = std::min(leave, std::max(t0, t1));
    return enter <= leave;
  };
  for (int i = 0; i < 3; ++i)
    if (!narrow(a.axes[i]) || !narrow(b.axes[i])) return std::nullopt;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (!narrow(glm::cross(a.axes[i], b.axes[j]))) return std::nullopt;
  return enter;
}

}  // namespace

bool ShapesOverlap(const Collider& a, const Collider& b) { return SweptContact(a, {}, b, {}).has_value(); }

std::optional<float> SweptContact(const Collider& a, Vec3 motionA, const Collider& b, Vec3 motionB) {
  using S = Collider::Shape;
  // Seen from b, only a moves.
  const Vec3 motion = motionA - motionB;
  const S sa = a.GetShape(), sb = b.GetShape();
  if (sa == S::Sphere && sb == S::Sphere) {
    const auto& sphereA = static_cast<const SphereCollider&>(a);
    const auto& sphereB = static_cast<const SphereCollider&>(b);
    return SweepSphereBox(sphereA.WorldCenter() - motion - sphereB.WorldCenter(), motion, Vec3(0),
                          sphereA.WorldRadius() + sphereB.WorldRadius());
  }
  if (sa == S::Sphere) {
    const auto& sphere = static_cast<const SphereCollider&>(a);
    return SweepSphereBox(sphere.WorldCenter(), motion, sphere.WorldRadius(),
                          ShapeOf(static_cast<const BoxCollider&>(b)));
  }
  if (sb == S::Sphere) {
    const auto& sphere = static_cast<const SphereCollider&>(b);
    return SweepSphereBox(sphere.WorldCenter(), -motion, sphere.WorldRadius(),
                          ShapeOf(static_cast<const BoxCollider&>(a)));
  }
  return SweepBoxBox(ShapeOf(static_cast<const BoxCollider&>(a)), motion,
                     ShapeOf(static_cast<const BoxCollider&>(b)));
}

}  // namespace engine
