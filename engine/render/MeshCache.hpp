#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <tuple>

#include "engine/core/Math.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {

/// The primitive a MeshRenderer draws. Sizes are read from its `size`: Box the full extents;
/// Sphere the diameter x; Cylinder, Capsule and Cone the diameter x and the total height y;
/// Plane x by z in its y = 0 plane (y is not used).
enum class MeshShape { Box, Sphere, Cylinder, Capsule, Plane, Cone };

/// One generated mesh. `id` is unique in the process, so a backend may key its GPU buffers by it.
struct CachedMesh {
  std::uint64_t id;
  MeshShape shape;
  Vec3 size;  // the key: only the components the shape uses, the others 0
  Mesh mesh;
};

/// Builds each distinct shape and size once and shares the result; entries live as long as the
/// cache (the engine's RenderSystem).
class MeshCache {
 public:
  /// Facets around the y axis of round shapes, and rings of the sphere, for the low-poly look.
  static constexpr int kSegments = 16;
  static constexpr int kSphereRings = 10;

  /// The mesh of `shape` at `size`, built on the first request. A size the generators refuse
  /// (zero, negative, not finite) gives nullptr and logs one error per distinct size, naming
  /// `user` (the object asking).
  std::shared_ptr<const CachedMesh> Get(MeshShape shape, Vec3 size, std::string_view user = {});
  /// Number of distinct meshes built or refused so far.
  size_t Count() const { return entries_.size(); }

  /// `size` with the components `shape` does not use set to 0, so equal meshes get equal keys.
  static Vec3 KeyOf(MeshShape shape, Vec3 size);
  /// Generates the mesh; throws std::invalid_argument for a refused size.
  static Mesh Build(MeshShape shape, Vec3 size);

 private:
  // Keyed by the bits of the sizes: exact, and NaN cannot break the ordering.
  std::map<std::tuple<int, std::uint32_t, std::uint32_t, std::uint32_t>, std::shared_ptr<const CachedMesh>>
      entries_;
};

}  // namespace engine
