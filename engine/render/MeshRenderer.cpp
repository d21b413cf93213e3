/*
 * Gives a renderer its mesh, material and colour, and lists it with the RenderSystem while it is
 * enabled. The mesh and the private material are made on demand, and GetMesh and InstanceMaterial
 * notice when the public fields have changed since.
 */
#include "engine/render/MeshRenderer.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace engine {

ENGINE_ENUM(MeshShape, {"Box", 0}, {"Sphere", 1}, {"Cylinder", 2}, {"Capsule", 3}, {"Plane", 4}, {"Cone", 5});

ENGINE_COMPONENT(MeshRenderer) {
  Field("shape", &MeshRenderer::shape);
  Field("size", &MeshRenderer::size);
  Field("color", &MeshRenderer::color);
  Field("material", &MeshRenderer::material);
  Field("visible", &MeshRenderer::visible);
}

const CachedMesh* MeshRenderer::GetMesh() {
  // A refused size leaves mesh_ null, so each call asks the cache again and gets the stored
  // nullptr without a rebuild.
  if (!mesh_ || mesh_->shape != shape || mesh_->size != MeshCache::KeyOf(shape, size)) {
    mesh_ = Engine::Current().System<RenderSystem>().Meshes().Get(shape, size, Owner().Name());
  }
  return mesh_.get();
}

Material& MeshRenderer::InstanceMaterial() {
  // Assigning another material makes the addresses differ, so the next call copies that one.
  if (!material || material.get() != instanced_) {
    material = material ? std::make_shared<Material>(*material) : std::make_shared<Material>();
    instanced_ = material.get();
  }
  return *material;
}

Color MeshRenderer::DrawColor() const {
  if (!material) return color;
  const Color& m = material->color;
  return {color.r * m.r, color.g * m.g, color.b * m.b, color.a * m.a};
}

void MeshRenderer::OnEnable() { Engine::Current().System<RenderSystem>().Add(*this); }
void MeshRenderer::OnDisable() { Engine::Current().System<RenderSystem>().Remove(*this); }

}  // namespace engine
