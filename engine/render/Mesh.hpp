#pragma once
// Triangle meshes for the low-poly look, and the generators of our primitive shapes.
#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

/// A triangle list in model space: +y up, +z forward, counter-clockwise front faces, units in metres.
/// The generators build flat-shaded meshes: every face has its own vertices, so each triangle's three
/// normals equal its face normal. Every shape is centred on the origin.
struct Mesh {
  /// An axis-aligned box in the mesh's own space.
  struct Aabb {
    Vec3 min{0};
    Vec3 max{0};
    Vec3 Size() const { return max - min; }
    Vec3 Center() const { return (min + max) * 0.5f; }
  };

  std::vector<Vec3> positions;
  /// Unit length, one per position.
  std::vector<Vec3> normals;
  /// Either empty or one per position, each coordinate in [0, 1].
  std::vector<Vec2> uvs;
  /// Three per triangle, each below positions.size().
  std::vector<std::uint32_t> indices;

  std::size_t TriangleCount() const { return indices.size() / 3; }
  /// The smallest box around every position; a zero box at the origin for an empty mesh.
  Aabb Bounds() const;

  // The generators throw std::invalid_argument naming the shape and the parameter when a size is not
  // a positive finite number or a segment count is below the shape's minimum.

  /// A box of `size` (full extents), each face mapped to the whole uv square.
  static Mesh Box(Vec3 size);
  /// A latitude-longitude sphere: `segments` (>= 3) around the y axis, `rings` (>= 2) pole to pole.
  static Mesh Sphere(float radius, int segments, int rings);
  /// An upright cylinder of total `height` along y, with `segments` (>= 3) flat sides and both caps.
  static Mesh Cylinder(float radius, float height, int segments);
  /// An upright capsule of total `height` including both half-sphere ends (raised to 2 x radius when
  /// smaller); `segments` (>= 3) around y; each end has segments / 4 rings, at least 2.
  static Mesh Capsule(float radius, float height, int segments);
  /// A flat rectangle of `size.x` by `size.y` (along x and z) in the y = 0 plane, facing +y.
  static Mesh Plane(Vec2 size);
  /// An upright cone of total `height`, base at -height / 2, apex at +height / 2, `segments` (>= 3)
  /// flat sides and a base cap.
  static Mesh Cone(float radius, float height, int segments);
};

}  // namespace engine
