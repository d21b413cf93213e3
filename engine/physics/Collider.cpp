#include "engine/physics/Collider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace engine {

ENGINE_COMPONENT(SphereCollider) {
  Field("isTrigger", &SphereCollider::isTrigger);
  Field("center", &SphereCollider::center);
  Field("radius", &SphereCollider::radius);
}
ENGINE_COMPONENT(BoxCollider) {
  Field("isTrigger", &BoxCollider::isTrigger);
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

bool SphereSphere(const SphereCollider& a, const SphereCollider& b) {
  const float r = a.WorldRadius() + b.WorldRadius();
  const Vec3 d = a.WorldCenter() - b.WorldCenter();
  return glm::dot(d, d) <= r * r;
}

bool SphereBox(const SphereCollider& s, const BoxCollider& b) {
  // The sphere's centre in the box's own (unscaled) axes, clamped to the box: the nearest point.
  const Quat inv = glm::inverse(b.GetTransform().Rotation());
  const Vec3 local = inv * (s.WorldCenter() - b.WorldCenter());
  const Vec3 h = b.WorldHalfExtents();
  const Vec3 nearest = glm::clamp(local, -h, h);
  const Vec3 d = local - nearest;
  const float r = s.WorldRadius();
  return glm::dot(d, d) <= r * r;
}

bool BoxBox(const BoxCollider& a, const BoxCollider& b) {
  // Separating axis test of two oriented boxes: 3 + 3 face axes and 9 edge cross products.
  const glm::mat3 ra = glm::mat3_cast(a.GetTransform().Rotation());
  const glm::mat3 rb = glm::mat3_cast(b.GetTransform().Rotation());
  const Vec3 ha = a.WorldHalfExtents(), hb = b.WorldHalfExtents();
  const Vec3 t = b.WorldCenter() - a.WorldCenter();
  auto separated = [&](Vec3 axis) {
    const float len2 = glm::dot(axis, axis);
    if (len2 < 1e-10f) return false;  // parallel edges give no axis
    float pa = 0, pb = 0;
    for (int i = 0; i < 3; ++i) {
      pa += ha[i] * std::abs(glm::dot(ra[i], axis));
      pb += hb[i] * std::abs(glm::dot(rb[i], axis));
    }
    return std::abs(glm::dot(t, axis)) > pa + pb;
  };
  for (int i = 0; i < 3; ++i)
    if (separated(ra[i]) || separated(rb[i])) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (separated(glm::cross(ra[i], rb[j]))) return false;
  return true;
}

}  // namespace

bool ShapesOverlap(const Collider& a, const Collider& b) {
  using S = Collider::Shape;
  const S sa = a.GetShape(), sb = b.GetShape();
  if (sa == S::Sphere && sb == S::Sphere)
    return SphereSphere(static_cast<const SphereCollider&>(a), static_cast<const SphereCollider&>(b));
  if (sa == S::Sphere)
    return SphereBox(static_cast<const SphereCollider&>(a), static_cast<const BoxCollider&>(b));
  if (sb == S::Sphere)
    return SphereBox(static_cast<const SphereCollider&>(b), static_cast<const BoxCollider&>(a));
  return BoxBox(static_cast<const BoxCollider&>(a), static_cast<const BoxCollider&>(b));
}

}  // namespace engine
