#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshCache.hpp"

namespace engine {

/// Draws one flat-shaded primitive at its object's transform, lit by the scene's sun and
/// ambient light. The mesh comes from the engine's cache, one per distinct shape and size.
class MeshRenderer : public Component {
 public:
  MeshShape shape = MeshShape::Box;
  /// In the object's own units; which components count depends on `shape` (see MeshShape).
  Vec3 size{1};
  /// Multiplied by the material's colour; alpha below 1 draws the object blended.
  Color color;
  /// Optional; shared with every renderer naming the same asset.
  std::shared_ptr<Material> material;
  bool visible = true;

  /// The cached mesh for the current shape and size; nullptr (after one logged error) when the
  /// size cannot be built. Looked up again only when shape or size changed.
  const CachedMesh* GetMesh();
  /// This renderer's own copy of its material (white when it had none), made on first call, so
  /// that run-time changes touch this object only.
  Material& InstanceMaterial();
  /// The colour the object is drawn with: `color` x the material's colour.
  Color DrawColor() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  std::shared_ptr<const CachedMesh> mesh_;
  const Material* instanced_ = nullptr;  // the copy InstanceMaterial made, while still in use
  std::int32_t listSlot_ = -1;           // index in RenderSystem::MeshRenderers()
};

}  // namespace engine
