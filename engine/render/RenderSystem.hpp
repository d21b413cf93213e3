#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/render/MeshCache.hpp"
#include "engine/render/RenderFrame.hpp"

namespace engine {

class Renderer;
class MeshRenderer;
class Camera;
class SceneLighting;
class LensFlare;
class TextMesh;

/// The engine's view of what can be drawn: the enabled render components (each registers in
/// OnEnable and leaves in OnDisable, so every listed one is live and active in hierarchy), the
/// mesh cache, and the backend's renderer. At the render step it fills the frame from them (on
/// every backend, so flares fade headless too) and hands it to the renderer. Without a renderer
/// (the headless backend) nothing is drawn.
class RenderSystem : public EngineSystem {
 public:
  /// Adds its part to the frame after the scene's, e.g. the UI, which knows how it is drawn.
  using Source = void (*)(Engine& engine, RenderFrame& frame);
  /// Runs `source` at every fill from now on, after those added before. Process-wide: a module
  /// adds its source once, at start-up.
  static void AddSource(Source source);

  /// Installs the backend's renderer (not owned; it must outlive its installation). Null removes it.
  void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
  Renderer* GetRenderer() const { return renderer_; }
  MeshCache& Meshes() { return meshes_; }

  /// In no particular order.
  const std::vector<MeshRenderer*>& MeshRenderers() const { return meshRenderers_; }
  /// In the order they were enabled.
  const std::vector<Camera*>& Cameras() const { return cameras_; }
  const std::vector<SceneLighting*>& Lightings() const { return lightings_; }

  /// Fills the frame from the scene as it stands (each flare's fade moves on by the frame's real
  /// time) and returns it; the render step does so before handing it to the renderer.
  const RenderFrame& Fill();
  /// What the last Fill made; its pointers are valid until the scene changes.
  const RenderFrame& Frame() const { return frame_; }

  void Render() override;

  // Used by the components' OnEnable / OnDisable.
  void Add(MeshRenderer& r);
  void Remove(MeshRenderer& r);
  void Add(Camera& c) { cameras_.push_back(&c); }
  void Remove(Camera& c) { Erase(cameras_, &c); }
  void Add(SceneLighting& l) { lightings_.push_back(&l); }
  void Remove(SceneLighting& l) { Erase(lightings_, &l); }
  void Add(LensFlare& f) { flares_.push_back(&f); }
  void Remove(LensFlare& f) { Erase(flares_, &f); }
  void Add(TextMesh& t) { textMeshes_.push_back(&t); }
  void Remove(TextMesh& t) { Erase(textMeshes_, &t); }

 private:
  template <class T>
  static void Erase(std::vector<T*>& list, T* item) {
    for (auto it = list.begin(); it != list.end(); ++it)
      if (*it == item) {
        list.erase(it);
        return;
      }
  }

  void FillView(const Camera& cam);
  void FillLighting(const SceneLighting* light);
  void FillMeshes();
  void FillFlares(float realSeconds);
  void FillLabels(const SceneLighting* light);

  Renderer* renderer_ = nullptr;
  // Kept from frame to frame so that its lists keep their room.
  RenderFrame frame_;
  std::vector<std::pair<float, std::uint32_t>> blendOrder_;  // distance, index in frame_.blended
  std::vector<RenderFrame::Item> blendScratch_;
  MeshCache meshes_;
  std::vector<MeshRenderer*> meshRenderers_;
  std::vector<Camera*> cameras_;
  std::vector<SceneLighting*> lightings_;
  std::vector<LensFlare*> flares_;
  std::vector<TextMesh*> textMeshes_;
};

}  // namespace engine
