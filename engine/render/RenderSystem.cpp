#include "engine/render/RenderSystem.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <limits>

#include "engine/core/GameObject.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/Renderer.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/LensFlare.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/SceneLighting.hpp"
#include "engine/render/TextMesh.hpp"

namespace engine {
namespace {

Vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

std::vector<RenderSystem::Source>& Sources() {
  static std::vector<RenderSystem::Source> sources;
  return sources;
}

// Lines of a label: one more than its line breaks.
float LineCount(const std::string& text) {
  return static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
}

}  // namespace

void RenderSystem::AddSource(Source source) { Sources().push_back(source); }

void RenderSystem::Render() {
  const RenderFrame& frame = Fill();
  if (renderer_) renderer_->Draw(frame);
}

const RenderFrame& RenderSystem::Fill() {
  Engine& engine = Engine::Current();
  RenderFrame& f = frame_;
  f.screen = engine.GetPlatform().ScreenSize();
  f.quality = RenderQuality::Current();
  f.opaque.clear();
  f.blended.clear();
  f.flares.clear();
  f.labels.clear();
  f.ui.clear();
  f.uiLines.clear();
  const Camera* cam = Camera::Main();
  f.hasCamera = cam != nullptr;
  f.clearColor = cam ? cam->clearColor : Color{0, 0, 0, 1};
  if (cam && f.screen.x >= 1 && f.screen.y >= 1) {
    const SceneLighting* light = SceneLighting::Active();
    FillView(*cam);
    FillLighting(light);
    FillMeshes();
    FillFlares(engine.UnscaledDeltaTime());
    FillLabels(light);
  }
  for (Source source : Sources()) source(engine, f);
  return f;
}

void RenderSystem::FillView(const Camera& cam) {
  RenderFrame::View& v = frame_.camera;
  v.view = cam.ViewMatrix();
  v.proj = cam.ProjectionMatrix(frame_.screen.x / frame_.screen.y);
  v.eye = cam.GetTransform().Position();
  v.forward = cam.GetTransform().Forward();
  v.nearClip = cam.nearClip;
  v.tanHalfFov = std::tan(glm::radians(cam.fieldOfView) * 0.5f);
}

void RenderSystem::FillLighting(const SceneLighting* light) {
  RenderFrame::Lighting& l = frame_.light;
  l = {};
  if (!light) return;
  l.ambient = Rgb(light->Ambient());
  if (glm::length(light->sunDirection) > 1e-6f) l.toSun = -glm::normalize(light->sunDirection);
  l.sun = Rgb(light->sunColor) * light->sunIntensity;
  l.fog = light->fog;
  l.fogColor = light->fogColor;
  l.fogDensity = light->fogDensity;
  l.fogStart = light->fogStart;
  l.sky = true;
  l.skyTop = light->skyTopColor;
  l.skyBottom = light->skyBottomColor;
  l.skyExposure = std::max(light->SkyExposure(), 0.0f);
}

void RenderSystem::FillMeshes() {
  const RenderFrame::View& v = frame_.camera;
  for (MeshRenderer* r : meshRenderers_) {
    if (!r->visible) continue;
    const Color color = r->DrawColor();
    if (color.a <= 0) continue;
    const CachedMesh* mesh = r->GetMesh();
    if (!mesh) continue;
    RenderFrame::Item item{mesh, r->material.get(), r->GetTransform().LocalToWorld(), color, 0};
    const float depth = glm::dot(Vec3(item.model[3]) - v.eye, v.forward);
    if (depth > v.nearClip) item.depth = depth;
    (color.a < 1 ? frame_.blended : frame_.opaque).push_back(item);
  }
  // Far to near, so nearer see-through objects blend over farther ones; ties keep the list's order.
  // Sorted by key and then moved into place through lists kept from frame to frame (a stable sort
  // would take a buffer from the heap every frame).
  blendOrder_.clear();
  for (std::uint32_t i = 0; i < frame_.blended.size(); ++i) {
    const float distance = glm::length(Vec3(frame_.blended[i].model[3]) - v.eye);
    // A position that is no number sorts first instead of breaking the sort's order.
    blendOrder_.push_back({std::isnan(distance) ? std::numeric_limits<float>::infinity() : distance, i});
  }
  std::sort(blendOrder_.begin(), blendOrder_.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  blendScratch_.clear();
  for (const auto& [distance, i] : blendOrder_) blendScratch_.push_back(frame_.blended[i]);
  frame_.blended.swap(blendScratch_);
}

void RenderSystem::FillFlares(float realSeconds) {
  const RenderFrame::View& v = frame_.camera;
  const Vec2 screen = frame_.screen;
  for (LensFlare* f : flares_) {
    const Vec3 p = v.ScreenPoint(f->GetTransform().Position(), screen);
    const bool inView = p.z > v.nearClip && p.x >= 0 && p.x <= screen.x && p.y >= 0 && p.y <= screen.y;
    const float step = std::max(f->fadeSpeed, 0.0f) * realSeconds;
    f->shown = inView ? std::min(1.0f, f->shown + step) : std::max(0.0f, f->shown - step);
    const float brightness = std::max(f->brightness, 0.0f);
    // Without glows the fades still run, so that turning them back on shows each as it stands.
    if (!frame_.quality.flares || f->shown <= 0 || brightness <= 0 || p.z <= 0) continue;
    Color color = f->color;
    color.a *= f->shown;
    frame_.flares.push_back({{p.x, p.y}, LensFlare::kScreenFraction * screen.y * brightness, color});
  }
}

void RenderSystem::FillLabels(const SceneLighting* light) {
  const RenderFrame::View& v = frame_.camera;
  const Vec2 screen = frame_.screen;
  const glm::mat4 viewProj = v.proj * v.view;
  const bool fog = light && light->fog;
  for (const TextMesh* t : textMeshes_) {
    if (t->text.empty() || t->color.a <= 0) continue;
    const Vec3 at = t->GetTransform().Position();
    const Vec3 p = v.ScreenPoint(at, screen);
    if (p.z <= v.nearClip) continue;
    const float linePixels = t->LineHeight() * v.PixelsPerUnitAt(p.z, screen.y);
    if (linePixels < frame_.quality.minLabelPixels) continue;
    // The label is tested as a card standing half its height in front of its point, so the top
    // of the body it floats over does not bite into it while walls and other bodies still hide it.
    const float lift = std::min(0.5f * t->LineHeight() * LineCount(t->text), p.z - v.nearClip);
    const glm::vec4 clip = viewProj * glm::vec4(at - v.forward * lift, 1);
    const float ndcZ = clip.z / clip.w;
    if (ndcZ > 1) continue;  // beyond the far plane, like a mesh there
    Color color = t->color;
    if (fog) {
      // The same fog as the meshes, taken at the label's point.
      const float seen = light->FogVisibility(glm::length(at - v.eye));
      color.r = light->fogColor.r + (color.r - light->fogColor.r) * seen;
      color.g = light->fogColor.g + (color.g - light->fogColor.g) * seen;
      color.b = light->fogColor.b + (color.b - light->fogColor.b) * seen;
    }
    frame_.labels.push_back(
        {&t->text, {p.x, p.y}, linePixels, std::max(ndcZ, -1.0f), t->anchor, t->bold, color});
  }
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
