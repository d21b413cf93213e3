#include "engine/render/RenderSystem.hpp"

#include "engine/platform/Renderer.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace engine {

void RenderSystem::Render() {
  if (renderer_) renderer_->Draw(Engine::Current());
}

void RenderSystem::Add(MeshRenderer& r) {
  r.listSlot_ = static_cast<std::int32_t>(meshRenderers_.size());
  meshRenderers_.push_back(&r);
}

void RenderSystem::Remove(MeshRenderer& r) {
  if (r.listSlot_ < 0) return;
  // Swap-remove: scenes hold thousands of renderers and draw order does not matter with depth.
  MeshRenderer* last = meshRenderers_.back();
  meshRenderers_[static_cast<size_t>(r.listSlot_)] = last;
  last->listSlot_ = r.listSlot_;
  meshRenderers_.pop_back();
  r.listSlot_ = -1;
}

}  // namespace engine
