/*
 * Collects a frame's meshes and draws them in few calls. After Init, each frame goes Begin, any
 * number of Add, then Draw. Add scales a shared mesh to its object and puts it in one of three
 * queues: blended runs, triangles merged in world space, or opaque groups by mesh and winding.
 * Draw uploads the queues and issues the merged call, the groups and last the blended runs. Groups
 * and runs point at GpuMesh objects, so these must keep their addresses for as long as the batch
 * lives.
 */
#include "backends/gl/GlMeshBatch.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>

namespace engine {
namespace {

// Instanced and merged drawing share this shader: a merged corner brings its own colour and
// emission and an identity iModel. All corners of a merged triangle carry equal values, so it does
// not matter which one the flat outputs are taken from.
const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in mat4 iModel;
layout(location = 5) in vec4 iColor;
layout(location = 6) in vec4 iEmission;
uniform mat4 uViewProj;
out vec3 vWorld;
flat out vec4 vColor;
flat out vec4 vEmission;
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vColor = iColor;
  vEmission = iEmission;
  gl_Position = uViewProj * world;
}
)";

// Every face is flat, so its normal is the plane the pixel's world position moves in; only
// front faces are drawn, so it points to the eye.
const char* kFragment = R"(
in vec3 vWorld;
flat in vec4 vColor;
flat in vec4 vEmission;
uniform vec3 uAmbient;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uFogStart;
uniform vec3 uEye;
out vec4 oColor;
void main() {
  vec3 c = vColor.rgb;
  if (vEmission.a < 0.5) {
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (dot(n, uEye - vWorld) < 0.0) n = -n;
    float sun = max(dot(n, uToSun), 0.0);
    c *= uAmbient + uSunColor * sun;
  }
  c += vEmission.rgb;
  if (uFog != 0) {
    float d = uFogDensity * max(length(vWorld - uEye) - uFogStart, 0.0);
    c = mix(uFogColor, c, clamp(exp(-d * d), 0.0, 1.0));
  }
  oColor = vec4(c * vColor.a, vColor.a);
}
)";

// Locations 1 to 4 hold the matrix columns, 5 the colour and 6 the emission.
constexpr GLuint kFirstInstanceAttribute = 1, kInstanceAttributes = 6;
constexpr size_t kInitialInstances = 256;
// Meshes of up to this many corners are merged into one call instead of instanced.
constexpr size_t kMergedCorners = 64;

// Facets of round shapes drawn smaller than `belowPixels` across, smallest first; a polygon of
// n sides around a circle of d pixels strays d/2 (1 - cos(pi/n)) from it, under 0.31 px for each
// row and for MeshCache's 16 facets from 16 px up.
struct RoundDetail {
  float belowPixels;
  int segments, rings;
};
// A sphere 10 px across passes the first three rows and gets 12 segments and 8 rings; from 16 px
// up no row applies and the unit mesh is used. GlMeshBatch::smallRounds_ has room for four rows,
// so a fifth needs a larger array there.
constexpr RoundDetail kSmallRounds[] = {{2, 4, 2}, {4, 6, 4}, {8, 8, 6}, {16, 12, 8}};
// By the same measure, a whole object under this many pixels across strays less than that.
constexpr float kUnseenPixels = 0.6f;

// Index of `shape` in GlMeshBatch::smallRounds_, or -1 for shapes without round detail.
int RoundIndex(MeshShape shape) {
  return shape == MeshShape::Sphere     ? 0
         : shape == MeshShape::Cylinder ? 1
         : shape == MeshShape::Cone     ? 2
                                        : -1;
}

// The scale that turns the shape's mesh of size 1 into one of size `key` (a MeshCache key). Every
// generator but the capsule's is linear in its size; the capsule keeps round ends whatever its
// height, so it is never scaled.
Vec3 ScaleOf(MeshShape shape, Vec3 key) {
  switch (shape) {
    case MeshShape::Box:
      return key;
    case MeshShape::Sphere:
      return {key.x, key.x, key.x};
    case MeshShape::Cylinder:
    case MeshShape::Cone:
      return {key.x, key.y, key.x};
    case MeshShape::Plane:
      // A plane has no height to scale. The 1 keeps the matrix from collapsing, so the sign of its
      // determinant still tells Add whether it mirrors.
      return {key.x, 1, key.z};
    case MeshShape::Capsule:
      break;
  }
  return {1, 1, 1};
}

}  // namespace

GlMeshBatch::~GlMeshBatch() {
  const auto release = [](GpuMesh& m) {
    // Slots that were never filled, such as the capsule's in unit_, have no vertex array and are
    // skipped.
    if (!m.vao) return;
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
  };
  for (GpuMesh& m : unit_) release(m);
  for (auto& detail : smallRounds_)
    for (GpuMesh& m : detail) release(m);
  for (auto& [id, m] : cached_) release(m);
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  // Init makes these four objects together, so the vertex array stands for them all.
  if (mergedVao_) {
    glDeleteVertexArrays(1, &mergedVao_);
    glDeleteBuffers(1, &mergedVbo_);
    glDeleteBuffers(1, &mergedEbo_);
    glDeleteBuffers(1, &identityVbo_);
  }
}

bool GlMeshBatch::Init(bool gles, std::string& error) {
  if (!program_.Build("mesh", kVertex, kFragment, gles, error)) return false;
  // The names must stay in the order of the fields of loc_, which are filled by position.
  loc_ = {program_.Uniform("uViewProj"),   program_.Uniform("uAmbient"),  program_.Uniform("uToSun"),
          program_.Uniform("uSunColor"),   program_.Uniform("uFog"),      program_.Uniform("uFogColor"),
          program_.Uniform("uFogDensity"), program_.Uniform("uFogStart"), program_.Uniform("uEye")};
  glGenBuffers(1, &instanceVbo_);
  glGenVertexArrays(1, &mergedVao_);
  glGenBuffers(1, &mergedVbo_);
  glGenBuffers(1, &mergedEbo_);
  glBindVertexArray(mergedVao_);
  glBindBuffer(GL_ARRAY_BUFFER, mergedVbo_);
  // The vertex array records its element buffer, so this is bound after it; DrawMerged relies on
  // that and binds only the vertex buffer.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mergedEbo_);
  constexpr GLsizei stride = sizeof(MergedVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(MergedVertex, position)));
  glEnableVertexAttribArray(kFirstInstanceAttribute + 4);
  glVertexAttribPointer(kFirstInstanceAttribute + 4, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(MergedVertex, color)));
  // The corners are in the world already: the one model matrix is identity.
  glGenBuffers(1, &identityVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, identityVbo_);
  const glm::mat4 identity(1);
  glBufferData(GL_ARRAY_BUFFER, sizeof identity, glm::value_ptr(identity), GL_STATIC_DRAW);
  // A mat4 attribute takes four locations, one per column. The divisor makes every corner of the
  // single instance read the same matrix instead of stepping past the end of the buffer.
  for (GLuint c = 0; c < 4; ++c) {
    glEnableVertexAttribArray(kFirstInstanceAttribute + c);
    glVertexAttribPointer(kFirstInstanceAttribute + c, 4, GL_FLOAT, GL_FALSE, sizeof identity,
                          reinterpret_cast<const void*>(c * 4 * sizeof(float)));
    glVertexAttribDivisor(kFirstInstanceAttribute + c, 1);
  }
  // glVertexAttribPointer records the buffer bound at the time of the call, so the merged buffer
  // has to come back before the emission pointer is set.
  glBindBuffer(GL_ARRAY_BUFFER, mergedVbo_);
  glEnableVertexAttribArray(kFirstInstanceAttribute + 5);
  glVertexAttribPointer(kFirstInstanceAttribute + 5, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(MergedVertex, emission)));
  glBindVertexArray(0);
  // The capsule is left out on purpose: its slot keeps a zero vertex array, by which MeshFor knows
  // to look in cached_.
  for (MeshShape shape :
       {MeshShape::Box, MeshShape::Sphere, MeshShape::Cylinder, MeshShape::Plane, MeshShape::Cone})
    unit_[static_cast<size_t>(shape)] = Upload(MeshCache::Build(shape, {1, 1, 1}));
  for (size_t i = 0; i < std::size(kSmallRounds); ++i) {
    const RoundDetail& d = kSmallRounds[i];
    // These have the extents of the unit meshes, 1 across and 1 high, so the scale from ScaleOf
    // fits either and Add needn't know which one it got.
    smallRounds_[0][i] = Upload(Mesh::Sphere(0.5f, d.segments, d.rings));
    smallRounds_[1][i] = Upload(Mesh::Cylinder(0.5f, 1, d.segments));
    smallRounds_[2][i] = Upload(Mesh::Cone(0.5f, 1, d.segments));
  }
  return true;
}

GlMeshBatch::GpuMesh GlMeshBatch::Upload(const Mesh& m) {
  // The shader finds the normals itself, so faces that meet share their corners: a third of the
  // vertices to transform.
  std::vector<Vec3> corners;
  // Corners are shared only when their coordinates are exactly equal. A box comes down to 8
  // corners however many vertices its faces were built with.
  std::map<std::array<float, 3>, std::uint32_t> cornerOf;
  std::vector<std::uint32_t> indices;
  indices.reserve(m.indices.size());
  for (std::uint32_t i : m.indices) {
    const Vec3 p = m.positions[i];
    // corners.size() is the index a new corner is about to get; a corner seen before keeps its
    // first index.
    auto [it, added] = cornerOf.try_emplace({p.x, p.y, p.z}, static_cast<std::uint32_t>(corners.size()));
    if (added) corners.push_back(p);
    indices.push_back(it->second);
  }
  GpuMesh g;
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ebo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(Vec3)), corners.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
  // The instance attributes' pointers are set per call (ES 3.0 has no base instance).
  for (GLuint a = 0; a < kInstanceAttributes; ++a) {
    glEnableVertexAttribArray(kFirstInstanceAttribute + a);
    glVertexAttribDivisor(kFirstInstanceAttribute + a, 1);
  }
  // Bound while g.vao is current, so the vertex array keeps it and DrawRun need not bind it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  g.indexCount = static_cast<GLsizei>(indices.size());
  // Non-empty corners are what tells Add to merge a mesh rather than instance it. The vectors can
  // be moved from here because GL has copied their data and indexCount is already taken.
  if (corners.size() <= kMergedCorners) {
    g.corners = std::move(corners);
    g.indices = std::move(indices);
  }
  return g;
}

// Tries a coarse round mesh first, then the shape's unit mesh, then the meshes uploaded by id. The
// reference stays valid for the batch's life: the arrays are fixed and an unordered_map doesn't
// move its elements when it grows.
const GlMeshBatch::GpuMesh& GlMeshBatch::MeshFor(const CachedMesh& cached, float widestPixels) {
  if (const int round = RoundIndex(cached.shape); round >= 0 && widestPixels > 0)
    for (size_t i = 0; i < std::size(kSmallRounds); ++i)
      if (widestPixels < kSmallRounds[i].belowPixels) return smallRounds_[static_cast<size_t>(round)][i];
  if (const GpuMesh& unit = unit_[static_cast<size_t>(cached.shape)]; unit.vao) return unit;
  if (auto it = cached_.find(cached.id); it != cached_.end()) return it->second;
  // Uploaded once per id and kept until the destructor, so an id has to stand for the same
  // geometry throughout.
  return cached_.emplace(cached.id, Upload(cached.mesh)).first->second;
}

void GlMeshBatch::Begin() {
  // Only the instances go. The groups stay, so the indices in groupOf_ remain right and the
  // vectors keep their memory for the next frame.
  for (Group& g : groups_) g.instances.clear();
  blended_.clear();
  blendedRuns_.clear();
  mergedVertices_.clear();
  mergedIndices_.clear();
}

void GlMeshBatch::Merge(const GpuMesh& mesh, const glm::mat4& model, bool mirrored, const Instance& look) {
  // Mesh indices count from the mesh's own first corner. With 8 corners already queued, index 3 of
  // the next mesh becomes 11.
  const auto first = static_cast<std::uint32_t>(mergedVertices_.size());
  for (const Vec3& c : mesh.corners) {
    const glm::vec4 p = model * glm::vec4(c, 1);
    MergedVertex& v = mergedVertices_.emplace_back();
    v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
    std::memcpy(v.color, look.color, sizeof v.color);
    std::memcpy(v.emission, look.emission, sizeof v.emission);
  }
  // Moved to the world, a mirrored mesh's triangles turn the other way round; swapping two
  // corners of each turns them back, so every merged face is front-facing clockwise in view.
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    mergedIndices_.insert(mergedIndices_.end(),
                          {first + a, first + (mirrored ? c : b), first + (mirrored ? b : c)});
  }
}

void GlMeshBatch::DrawMerged() {
  if (mergedIndices_.empty()) return;
  glBindVertexArray(mergedVao_);
  glBindBuffer(GL_ARRAY_BUFFER, mergedVbo_);
  // Fresh storage for each upload lets the driver hand out new memory instead of waiting for a
  // draw that still reads the old.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mergedVertices_.size() * sizeof(MergedVertex)),
               mergedVertices_.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mergedIndices_.size() * sizeof(std::uint32_t)), mergedIndices_.data(),
               GL_STREAM_DRAW);
  // One winding does for the whole call because Merge has already turned the mirrored triangles
  // round.
  glFrontFace(GL_CW);
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(mergedIndices_.size()), GL_UNSIGNED_INT, nullptr,
                          1);
}

void GlMeshBatch::Add(const CachedMesh& cached, const glm::mat4& model, Color color, Vec3 emission,
                      bool unlit, bool blended, float pixelsPerUnit) {
  // The size is applied before `model`, along the object's own axes, so a rotated box is stretched
  // along its edges and not along the world's.
  const glm::mat4 m = glm::scale(model, ScaleOf(cached.shape, cached.size));
  const glm::mat3 linear(m);
  float widestPixels = 0;  // unknown
  // A capsule's size is in its mesh and not in the matrix, so nothing can be told about its width
  // here; it is never left out.
  if (pixelsPerUnit > 0 && cached.shape != MeshShape::Capsule) {
    const Vec3 axes{glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2])};
    // The diagonal bounds the object whichever way it is turned. A cube of 0.1 units at 3 pixels
    // per unit has a diagonal of 0.17 units, or 0.52 px, and is dropped.
    if (glm::length(axes) * pixelsPerUnit < kUnseenPixels) return;
    widestPixels = std::max({axes.x, axes.y, axes.z}) * pixelsPerUnit;
  }
  const GpuMesh& mesh = MeshFor(cached, widestPixels);
  // The view mirrors z, which turns front faces clockwise; a mirroring scale turns them back.
  const bool mirrored = glm::determinant(linear) < 0;
  Instance in;
  std::memcpy(in.model, glm::value_ptr(m), sizeof in.model);
  in.color[0] = color.r, in.color[1] = color.g, in.color[2] = color.b, in.color[3] = color.a;
  in.emission[0] = emission.x, in.emission[1] = emission.y, in.emission[2] = emission.z;
  in.emission[3] = unlit ? 1.0f : 0.0f;
  if (blended) {
    // Only the last run may grow, which keeps the order of adding: meshes A, A, B, A make three
    // runs, not two. A run's `first` counts within blended_ until Draw shifts it.
    if (blendedRuns_.empty() || blendedRuns_.back().mesh != &mesh || blendedRuns_.back().mirrored != mirrored)
      blendedRuns_.push_back({&mesh, mirrored, blended_.size(), 0});
    ++blendedRuns_.back().count;
    blended_.push_back(in);
    return;
  }
  if (!mesh.corners.empty()) {
    Merge(mesh, m, mirrored, in);
    return;
  }
  // A GpuMesh is aligned to more than one byte, so the lowest bit of its address is free to hold
  // the winding.
  const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(&mesh) | (mirrored ? 1u : 0u);
  // The map holds an index and not a pointer, since groups_ may reallocate as it grows;
  // groups_.size() is the place the new group takes just below.
  auto [it, added] = groupOf_.try_emplace(key, groups_.size());
  if (added) groups_.push_back({&mesh, mirrored, {}});
  groups_[it->second].instances.push_back(in);
}

int GlMeshBatch::Draw(const Lighting& light) {
  // Everything of the frame goes up in one buffer: the opaque groups, then the blended runs.
  upload_.clear();
  std::vector<Run> runs;
  for (const Group& g : groups_) {
    // A group can be left over from an earlier frame with nothing in it now; skipping it saves a
    // call.
    if (g.instances.empty()) continue;
    runs.push_back({g.mesh, g.mirrored, upload_.size(), g.instances.size()});
    upload_.insert(upload_.end(), g.instances.begin(), g.instances.end());
  }
  const size_t opaqueRuns = runs.size(), blendedStart = upload_.size();
  for (Run r : blendedRuns_) {
    // With 300 opaque instances in front, a run that began at 5 in blended_ begins at 305 in the
    // buffer.
    r.first += blendedStart;
    runs.push_back(r);
  }
  upload_.insert(upload_.end(), blended_.begin(), blended_.end());
  // Leaves before any GL state is touched.
  if (upload_.empty() && mergedIndices_.empty()) return 0;

  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Growth at least doubles, so a slowly rising count seldom reallocates: 10 instances first give
  // 256 places, and 300 then give 512.
  if (upload_.size() > capacity_) {
    capacity_ = std::max(upload_.size(), std::max(capacity_ * 2, kInitialInstances));
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Instance)), nullptr,
                 GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(upload_.size() * sizeof(Instance)),
                  upload_.data());

  program_.Use();
  glUniformMatrix4fv(loc_.viewProj, 1, GL_FALSE, glm::value_ptr(light.viewProj));
  glUniform3f(loc_.eye, light.eye.x, light.eye.y, light.eye.z);
  glUniform3f(loc_.ambient, light.ambient.x, light.ambient.y, light.ambient.z);
  glUniform3f(loc_.toSun, light.toSun.x, light.toSun.y, light.toSun.z);
  glUniform3f(loc_.sunColor, light.sun.x, light.sun.y, light.sun.z);
  glUniform1i(loc_.fog, light.fog ? 1 : 0);
  glUniform3f(loc_.fogColor, light.fogColor.x, light.fogColor.y, light.fogColor.z);
  glUniform1f(loc_.fogDensity, light.fogDensity);
  glUniform1f(loc_.fogStart, light.fogStart);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  // Opaque meshes go first and fill the depth buffer, so that blended ones behind them are hidden.
  DrawMerged();
  for (size_t i = 0; i < opaqueRuns; ++i) DrawRun(runs[i]);
  if (runs.size() > opaqueRuns) {
    glEnable(GL_BLEND);
    // The shader has already multiplied the colour by its alpha, hence GL_ONE for the source.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended faces are tested against the opaque depth but write none, so one does not cut out
    // another drawn after it.
    glDepthMask(GL_FALSE);
    for (size_t i = opaqueRuns; i < runs.size(); ++i) DrawRun(runs[i]);
    // glClear obeys the depth mask as well; left off, it would keep a later clear from resetting
    // the depth.
    glDepthMask(GL_TRUE);
  }
  // Culling and winding go back to GL's defaults, and no vertex array stays bound whose element
  // buffer other code could replace. The depth test remains on.
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  return static_cast<int>(runs.size()) + (mergedIndices_.empty() ? 0 : 1);
}

void GlMeshBatch::DrawRun(const Run& run) {
  glBindVertexArray(run.mesh->vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);  // where the pointers below read from
  // Each run points the attributes at its own first instance. An Instance is 24 floats or 96
  // bytes, so for first = 10 the colour starts at 960 + 64 = 1024.
  const auto at = [&](size_t floats) {
    return reinterpret_cast<const void*>(run.first * sizeof(Instance) + floats * sizeof(float));
  };
  constexpr GLsizei stride = sizeof(Instance);
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(kFirstInstanceAttribute + c, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Instance, model) / 4 + c * 4));
  glVertexAttribPointer(kFirstInstanceAttribute + 4, 4, GL_FLOAT, GL_FALSE, stride,
                        at(offsetof(Instance, color) / 4));
  glVertexAttribPointer(kFirstInstanceAttribute + 5, 4, GL_FLOAT, GL_FALSE, stride,
                        at(offsetof(Instance, emission) / 4));
  glFrontFace(run.mirrored ? GL_CCW : GL_CW);
  glDrawElementsInstanced(GL_TRIANGLES, run.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(run.count));
}

}  // namespace engine
