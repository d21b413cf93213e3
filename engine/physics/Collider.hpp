#pragma once
#include <optional>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/Aabb.hpp"
#include "engine/physics/Broadphase.hpp"

namespace engine {

/// A trigger or solid volume on an object. There are no rigid bodies: colliders only report
/// overlaps. A pair of colliders of which at least one is a trigger reports OnTriggerEnter to the
/// components of both objects once each time their shapes begin to overlap.
class Collider : public Component {
 public:
  bool isTrigger = false;
  /// For fast movers (bullets): contacts are found along the path the shape took since the last
  /// frame, not only where it ends, so that nothing it flew through is missed at any frame time.
  /// Every move counts, a teleport too: disable the collider around one that should not sweep.
  bool swept = false;
  /// Shape centre in the object's own space.
  Vec3 center{0};

  enum class Shape { Sphere, Box };
  /// Which subclass this is; the narrow phase switches on it every frame.
  Shape GetShape() const { return shape_; }

  /// The shape's world box.
  virtual Aabb WorldBounds() const = 0;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  explicit Collider(Shape shape) : shape_(shape) {}

 private:
  friend class PhysicsSystem;
  Shape shape_;
  Broadphase::ProxyId proxy_;
  Aabb bounds_;                      // world box at the last physics step (or when enabled)
  Vec3 motion_{0};                   // how far the shape's centre moved in the last physics step
  std::uint32_t slot_ = UINT32_MAX;  // place in the physics system's list
};

/// A sphere of `radius` (scaled by the object's largest scale axis).
class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(Shape::Sphere) {}
  float radius = 0.5f;
  Aabb WorldBounds() const override;
  Vec3 WorldCenter() const;
  float WorldRadius() const;
};

/// A box of `size` in the object's own axes (rotated and scaled with it).
class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(Shape::Box) {}
  Vec3 size{1};
  Aabb WorldBounds() const override;
  Vec3 WorldCenter() const;
  /// Half extents along the box's own axes, in world units.
  Vec3 WorldHalfExtents() const;
};

/// True when the two shapes share a point (touching counts).
bool ShapesOverlap(const Collider& a, const Collider& b);

/// The first moment, as a fraction of the step from 0 to 1, at which the shapes touched while
/// each moved in a straight line by its `motion` (world units) to where it is now, turned as it is
/// now; 0 when they touched at the start; empty when they never did. Only the relative motion
/// counts: a bullet meets an enemy walking into its path as well as one standing in it.
std::optional<float> SweptContact(const Collider& a, Vec3 motionA, const Collider& b, Vec3 motionB);

}  // namespace engine
