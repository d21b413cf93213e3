#pragma once
// World-space axis-aligned boxes, the shape the broadphase works with.
#include "engine/core/Math.hpp"

namespace engine {

/// An axis-aligned box in world space, in metres. A box with min == max (a point) is a valid box.
struct Aabb {
  Vec3 min{0.0f};
  Vec3 max{0.0f};

  /// True when min <= max on every axis; false when any bound is NaN.
  bool Valid() const { return min.x <= max.x && min.y <= max.y && min.z <= max.z; }

  /// True when the boxes share at least one point: touching faces, edges and corners count as overlap.
  bool Overlaps(const Aabb& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
           o.min.z <= max.z;
  }

  /// The middle of the box.
  Vec3 Center() const { return (min + max) * 0.5f; }

  /// The smallest box holding both boxes.
  Aabb Merged(const Aabb& o) const { return {glm::min(min, o.min), glm::max(max, o.max)}; }

  /// Exact comparison of both corners.
  bool operator==(const Aabb&) const = default;
};

}  // namespace engine
