/*
 * Turns a shape and size into a shared mesh and remembers the answer, a refusal included. Get
 * reduces the size with KeyOf, looks the key up, and only on a miss runs Build and stores what
 * came out. Entries are not removed, so a size that keeps changing adds one for each new value.
 */
#include "engine/render/MeshCache.hpp"

#include <atomic>
#include <bit>
#include <stdexcept>
#include <string>

#include "engine/core/Log.hpp"

namespace engine {
namespace {
std::atomic<std::uint64_t> nextId{1};

const char* ShapeName(MeshShape s) {
  switch (s) {
    case MeshShape::Box:
      return "Box";
    case MeshShape::Sphere:
      return "Sphere";
    case MeshShape::Cylinder:
      return "Cylinder";
    case MeshShape::Capsule:
      return "Capsule";
    case MeshShape::Plane:
      return "Plane";
    case MeshShape::Cone:
      return "Cone";
  }
  return "?";
}
}  // namespace

// A Sphere of {2, 5, 7} becomes {2, 0, 0} and so shares its mesh with {2, 9, 9}. The components
// kept here must be the ones Build reads, or different meshes would share a key.
Vec3 MeshCache::KeyOf(MeshShape shape, Vec3 size) {
  switch (shape) {
    case MeshShape::Box:
      return size;
    case MeshShape::Sphere:
      return {size.x, 0, 0};
    case MeshShape::Cylinder:
    case MeshShape::Capsule:
    case MeshShape::Cone:
      return {size.x, size.y, 0};
    case MeshShape::Plane:
      return {size.x, 0, size.z};
  }
  return size;
}

Mesh MeshCache::Build(MeshShape shape, Vec3 size) {
  switch (shape) {
    case MeshShape::Box:
      return Mesh::Box(size);
    case MeshShape::Sphere:
      // size.x is a diameter and is halved to a radius: 2 gives 1.
      return Mesh::Sphere(size.x * 0.5f, kSegments, kSphereRings);
    case MeshShape::Cylinder:
      return Mesh::Cylinder(size.x * 0.5f, size.y, kSegments);
    case MeshShape::Capsule:
      return Mesh::Capsule(size.x * 0.5f, size.y, kSegments);
    case MeshShape::Plane:
      return Mesh::Plane({size.x, size.z});
    case MeshShape::Cone:
      return Mesh::Cone(size.x * 0.5f, size.y, kSegments);
  }
  throw std::invalid_argument("unknown mesh shape");
}

std::shared_ptr<const CachedMesh> MeshCache::Get(MeshShape shape, Vec3 size, std::string_view user) {
  const Vec3 key = KeyOf(shape, size);
  const auto k = std::make_tuple(static_cast<int>(shape), std::bit_cast<std::uint32_t>(key.x),
                                 std::bit_cast<std::uint32_t>(key.y), std::bit_cast<std::uint32_t>(key.z));
  // A hit may be nullptr, the mark of a size refused earlier.
  if (auto it = entries_.find(k); it != entries_.end()) return it->second;
  std::shared_ptr<const CachedMesh> entry;
  try {
    // The id is taken before Build runs, so a refused size uses up a number and ids may have gaps.
    entry = std::make_shared<const CachedMesh>(CachedMesh{nextId++, shape, key, Build(shape, size)});
  } catch (const std::invalid_argument& e) {
    // Remembered as refused, so a bad size in a prefab spawned every second logs once.
    Log::Error("MeshRenderer on \"" + std::string(user) + "\": " + ShapeName(shape) + " size [" +
               std::to_string(size.x) + ", " + std::to_string(size.y) + ", " + std::to_string(size.z) +
               "] cannot be drawn: " + e.what());
  }
  entries_.emplace(k, entry);
  return entry;
}

}  // namespace engine
