#pragma once
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "backends/gl/GlProgram.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/MeshCache.hpp"

namespace engine {

/// Flat-shaded meshes drawn with one instanced call per mesh: each instance carries its model
/// matrix, colour, emission and unlit flag in a per-frame buffer. Boxes, spheres, cylinders,
/// cones and planes of every size share one unit mesh per shape, scaled by the instance, so a
/// scene's scenery and a crowd of enemies cost a call per distinct shape, not per object.
/// Opaque instances are drawn grouped by mesh, except those of small meshes (a box, a small
/// sphere, a cone): their corners are moved to the world here and all of them go in one call,
/// as the driver spends more on setting up an instance than on a few corners. Blended instances
/// are drawn in the order added (far to near), a call per run of the same mesh. Round shapes
/// only a few pixels across get fewer facets and objects under a pixel are left out, so that
/// every outline stays within a third of a pixel of the full one. Needs a current context for
/// its whole life.
class GlMeshBatch {
 public:
  /// The scene's light for every instance of a frame.
  struct Lighting {
    glm::mat4 viewProj{1};
    Vec3 eye{0}, ambient{1}, toSun{0, 1, 0}, sun{0};
    bool fog = false;
    Vec3 fogColor{0};
    float fogDensity = 0, fogStart = 0;
  };

  GlMeshBatch() = default;
  ~GlMeshBatch();
  GlMeshBatch(const GlMeshBatch&) = delete;
  GlMeshBatch& operator=(const GlMeshBatch&) = delete;

  /// Builds the shader, the unit meshes and the instance buffer; false with `error` on failure.
  bool Init(bool gles, std::string& error);
  /// Starts a frame's meshes: forgets last frame's instances.
  void Begin();
  /// Queues `mesh` at `model`; `color` is straight alpha, below 1 only with `blended`.
  /// `pixelsPerUnit`: screen pixels per world unit at the object's depth (0: unknown, full detail).
  void Add(const CachedMesh& mesh, const glm::mat4& model, Color color, Vec3 emission, bool unlit,
           bool blended, float pixelsPerUnit);
  /// Draws the opaque instances, then the blended ones over them; returns the draw calls made.
  int Draw(const Lighting& light);

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    // Kept for small meshes only, which are merged rather than instanced.
    std::vector<Vec3> corners;
    std::vector<std::uint32_t> indices;
  };
  // What the shader reads per instance (locations 1 to 6).
  struct Instance {
    float model[16];
    float color[4];
    float emission[4];  // rgb added after shading; a: 1 when unlit
  };
  // A corner of a merged mesh, already in the world (locations 0, 5 and 6).
  struct MergedVertex {
    float position[3];
    float color[4];
    float emission[4];
  };
  // One instanced call: `count` instances from `first` of one mesh with one winding.
  struct Run {
    const GpuMesh* mesh;
    bool mirrored;
    size_t first, count;
  };

  static GpuMesh Upload(const Mesh& mesh);
  // The mesh to draw `mesh` with when its widest axis spans `widestPixels` (0: unknown).
  const GpuMesh& MeshFor(const CachedMesh& mesh, float widestPixels);
  void DrawRun(const Run& run);
  void Merge(const GpuMesh& mesh, const glm::mat4& model, bool mirrored, const Instance& look);
  void DrawMerged();

  GlProgram program_;
  struct {
    GLint viewProj, ambient, toSun, sunColor, fog, fogColor, fogDensity, fogStart, eye;
  } loc_{};
  std::array<GpuMesh, 6> unit_{};                        // by MeshShape; the capsule's stays empty
  std::array<std::array<GpuMesh, 4>, 3> smallRounds_{};  // sphere, cylinder, cone by kSmallRounds
  std::unordered_map<std::uint64_t, GpuMesh> cached_;    // capsules, by CachedMesh::id
  GLuint instanceVbo_ = 0;
  size_t capacity_ = 0;  // instances the buffer holds
  // Opaque instances grouped by mesh and winding; the groups are kept between frames.
  struct Group {
    const GpuMesh* mesh;
    bool mirrored;
    std::vector<Instance> instances;
  };
  std::vector<Group> groups_;
  std::unordered_map<std::uintptr_t, size_t> groupOf_;  // GpuMesh address | mirrored bit -> group
  std::vector<Instance> blended_;
  std::vector<Run> blendedRuns_;
  std::vector<Instance> upload_;
  std::vector<MergedVertex> mergedVertices_;
  std::vector<std::uint32_t> mergedIndices_;
  GLuint mergedVao_ = 0, mergedVbo_ = 0, mergedEbo_ = 0, identityVbo_ = 0;
};

}  // namespace engine
