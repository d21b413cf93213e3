/*
 * Turns a RenderFrame into GL calls in a fixed order: sky, meshes, flares and labels into the
 * offscreen target (or the window if the target is refused), then that picture onto the window,
 * then the UI. Flares, labels and UI share one quad batch, which holds quads until it is flushed,
 * so state such as the scissor may change only after a flush. Picture textures are made when first
 * drawn and kept on the picture itself, marked with this renderer's owner_ token. Init has to
 * succeed before Draw.
 */
#include "backends/gl/GlRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/type_ptr.hpp>
#include <optional>
#include <span>
#include <variant>

#include "engine/render/Material.hpp"
#include "engine/render/MeshCache.hpp"
#include "engine/render/Picture.hpp"

namespace engine {
namespace {

// A triangle covering the screen; each pixel's view direction picks its place in the gradient,
// so the horizon stays put when the camera pitches.
const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uBottom;
uniform float uExposure;
uniform float uBands;
out vec4 oColor;
void main() {
  vec4 p = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(p.xyz / p.w);
  float t = smoothstep(0.0, 0.65, dir.y);
  if (uBands > 0.0) t = floor(t * uBands + 0.5) / uBands;
  oColor = vec4(mix(uBottom, uTop, t) * uExposure, 1.0);
}
)";

Vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// A picture's texture, kept in Picture::rendererData for as long as the picture lives.
struct PictureTextureData {
  GLuint id = 0;
  std::weak_ptr<int> owner;
  // Once the renderer's token has expired the name belongs to a context that may be gone, so it is
  // not deleted. Until then the last reference to this data must be dropped with the context
  // current.
  ~PictureTextureData() {
    if (id && !owner.expired()) glDeleteTextures(1, &id);
  }
};

// The next mipmap level of premultiplied RGBA pixels: each texel the mean of the two by two it
// covers (clamped at an odd edge).
std::vector<std::uint8_t> HalfSize(const std::vector<std::uint8_t>& src, int w, int h) {
  // A side of 1 stays 1, and there the clamp in `at` reads the same texel twice. The + 2 below
  // rounds to nearest: 10, 11, 11 and 11 sum to 43, and 45 / 4 gives 11.
  const int hw = std::max(w / 2, 1), hh = std::max(h / 2, 1);
  std::vector<std::uint8_t> out(static_cast<size_t>(hw) * static_cast<size_t>(hh) * 4);
  const auto at = [&](int x, int y, int c) {
    return static_cast<unsigned>(src[(static_cast<size_t>(std::min(y, h - 1)) * static_cast<size_t>(w) +
                                      static_cast<size_t>(std::min(x, w - 1))) *
                                         4 +
                                     static_cast<size_t>(c)]);
  };
  for (int y = 0; y < hh; ++y)
    for (int x = 0; x < hw; ++x)
      for (int c = 0; c < 4; ++c)
        out[(static_cast<size_t>(y) * static_cast<size_t>(hw) + static_cast<size_t>(x)) * 4 +
            static_cast<size_t>(c)] =
            static_cast<std::uint8_t>((at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) +
                                       at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c) + 2) /
                                      4);
  return out;
}

}  // namespace

GlRenderer::~GlRenderer() {
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool GlRenderer::Init(bool gles, const std::vector<std::string>& assetFolders, std::string& error) {
  if (!meshes_.Init(gles, error)) return false;
  if (!sky_.Build("sky", kSkyVertex, kSkyFragment, gles, error)) return false;
  if (!quads_.Init(gles, error)) return false;
  if (!text_.Init(assetFolders, error)) return false;
  // The values fill skyLoc_ by position, so their order must match the fields in the header.
  skyLoc_ = {sky_.Uniform("uInvViewProj"), sky_.Uniform("uTop"), sky_.Uniform("uBottom"),
             sky_.Uniform("uExposure"), sky_.Uniform("uBands")};
  glGenVertexArrays(1, &emptyVao_);
  GLint windowSamples = 0;
  glGetIntegerv(GL_SAMPLES, &windowSamples);
  multisampledWindow_ = windowSamples > 0;
  return true;
}

void GlRenderer::Draw(const RenderFrame& frame) {
  const Vec2 screen = frame.screen;
  drawCalls_ = 0;
  if (screen.x < 1 || screen.y < 1) return;
  const int screenW = static_cast<int>(screen.x), screenH = static_cast<int>(screen.y);
  const RenderQuality& quality = frame.quality;
  // The scene in its own target at the level's resolution; the UI afterwards, sharp, on the window.
  const Vec2 scene{std::max(1.0f, std::round(screen.x * quality.renderScale)),
                   std::max(1.0f, std::round(screen.y * quality.renderScale))};
  // A refused target leaves the default framebuffer bound, and the scene is then drawn there at
  // window size.
  const bool offscreen =
      target_.Bind(static_cast<int>(scene.x), static_cast<int>(scene.y), quality.msaaSamples);
  if (!offscreen) glViewport(0, 0, screenW, screenH);

  // glClear leaves the depth buffer alone while depth writes are off, and DrawSky turns them off.
  glDepthMask(GL_TRUE);
  glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (frame.hasCamera) {
    // Screen positions stay in window pixels (the quads map them to the viewport); only the
    // size of a pixel, which sets mesh and label detail, follows the target.
    const float pixelScale = offscreen ? scene.y / screen.y : 1.0f;
    const RenderFrame::View& cam = frame.camera;
    if (frame.light.sky) DrawSky(frame.light, cam.proj, cam.view, quality.skyBands);
    // For a window 1080 pixels high at scale 0.5 this passes 540, the height of the target.
    DrawMeshes(frame, screen.y * pixelScale);
    // Flares are flushed before the second Begin switches the depth test on for the labels. Labels
    // have to be drawn before Present, which copies colour only: the scene's depth stays in the
    // target.
    quads_.Begin(screen);
    DrawFlares(frame.flares);
    quads_.Flush();
    quads_.Begin(screen, true);
    DrawLabels(frame.labels);
    quads_.Flush();
  }
  if (offscreen) target_.Present(screenW, screenH);
  DrawUi(frame);
}

void GlRenderer::DrawSky(const RenderFrame::Lighting& light, const glm::mat4& proj, const glm::mat4& view,
                         int bands) {
  // Directions only: the view without its translation.
  const glm::mat4 invViewProj = glm::inverse(proj * glm::mat4(glm::mat3(view)));
  // The sky runs before the meshes and writes no depth, so it never hides them. Depth test and
  // depth writes are still off on return.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  sky_.Use();
  glUniformMatrix4fv(skyLoc_.invViewProj, 1, GL_FALSE, glm::value_ptr(invViewProj));
  const Vec3 top = Rgb(light.skyTop), bottom = Rgb(light.skyBottom);
  glUniform3f(skyLoc_.top, top.x, top.y, top.z);
  glUniform3f(skyLoc_.bottom, bottom.x, bottom.y, bottom.z);
  glUniform1f(skyLoc_.exposure, light.skyExposure);
  glUniform1f(skyLoc_.bands, static_cast<float>(bands));
  // A core profile draw needs a vertex array bound even when, as here, the shader works from
  // gl_VertexID alone.
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

void GlRenderer::DrawMeshes(const RenderFrame& frame, float screenHeight) {
  const RenderFrame::View& cam = frame.camera;
  const RenderFrame::Lighting& light = frame.light;
  GlMeshBatch::Lighting l;
  l.viewProj = cam.proj * cam.view;
  l.eye = cam.eye;
  l.ambient = light.ambient;
  l.toSun = light.toSun;
  l.sun = light.sun;
  l.fog = light.fog;
  l.fogColor = Rgb(light.fogColor);
  l.fogDensity = light.fogDensity;
  l.fogStart = light.fogStart;
  meshes_.Begin();
  // item.mesh must be set, while a missing material means no emission and normal lighting. The
  // emission colour is scaled by its alpha: (1, 0.5, 0) with alpha 2 becomes (2, 1, 0).
  const auto add = [&](const RenderFrame::Item& item, bool seeThrough) {
    Vec3 emission{0};
    bool unlit = false;
    if (item.material) {
      emission = Rgb(item.material->emission) * item.material->emission.a;
      unlit = item.material->unlit;
    }
    meshes_.Add(*item.mesh, item.model, item.color, emission, unlit, seeThrough,
                cam.PixelsPerUnitAt(item.depth, screenHeight));
  };
  for (const RenderFrame::Item& item : frame.opaque) add(item, false);
  for (const RenderFrame::Item& item : frame.blended) add(item, true);
  drawCalls_ = meshes_.Draw(l);
}

void GlRenderer::DrawFlares(const std::vector<RenderFrame::Flare>& flares) {
  for (const RenderFrame::Flare& f : flares) {
    const float d = f.diameter;
    GlQuadBatch::Quad q;
    q.rect = {f.centre.x - d * 0.5f, f.centre.y - d * 0.5f, d, d};
    q.color = f.color;
    q.mode = GlQuadBatch::Mode::Glow;
    quads_.SetTexture(0);
    quads_.Add(q);
  }
}

void GlRenderer::DrawLabels(const std::vector<RenderFrame::Label>& labels) {
  for (const RenderFrame::Label& t : labels) {
    const float lineUnit = text_.Font(t.bold).Face().LineHeight(1);
    if (lineUnit <= 0) continue;
    // LineHeight(1) is the line height per pixel of em, so with 1.25 a 20 pixel line needs an em
    // of 16. Labels whose em falls below one pixel are skipped.
    const float em = t.linePixels / lineUnit;
    if (em < 1) continue;
    GlText::SplitLines(*t.text, labelLines_);
    const Vec2 size = text_.BlockSize(labelLines_, em, 1, t.bold);
    const int a = static_cast<int>(t.anchor);
    const int column = a % 3, row = a / 3;                   // alignments run row by row
    const float fx = static_cast<float>(column) * 0.5f;      // Left, Center, Right
    const float fy = 1.0f - static_cast<float>(row) * 0.5f;  // Upper, Middle, Lower
    // The block is placed so that its anchor point falls on t.at: anchor 0 (fx 0, fy 1) hangs it
    // to the right of and below the point, anchor 4 centres it. As the box is exactly as tall as
    // the block, the vertical alignment passed below changes nothing.
    const Rect box{t.at.x - fx * size.x, t.at.y - fy * size.y, size.x, size.y};
    quads_.SetDepth(t.ndcDepth);
    text_.DrawLines(quads_, labelLines_, box, {fx, 1}, em, 1, t.bold, t.color);
  }
}

GLuint GlRenderer::PictureTexture(const Picture& picture) {
  // Only data carrying this renderer's own token is reused; otherwise a fresh record replaces it.
  // The record is stored before decoding, so a picture that failed keeps id 0 and later calls
  // return that at once.
  if (auto* t = static_cast<PictureTextureData*>(picture.rendererData.get()); t && t->owner.lock() == owner_)
    return t->id;
  auto t = std::make_shared<PictureTextureData>();
  t->owner = owner_;
  picture.rendererData = t;  // a picture that fails to decode is tried once, drawn as none
  const int w = picture.Width(), h = picture.Height();
  // Decoded only for the upload: the texture is the one copy kept.
  const std::vector<std::uint8_t> decoded = picture.Pixels();
  if (w <= 0 || h <= 0 || decoded.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return 0;
  // Bottom row first so that v = 0 is the bottom, as the UI's texture coordinates are; alpha
  // premultiplied so that filtering never bleeds the colour of transparent texels.
  std::vector<std::uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  const std::uint8_t* src = decoded.data();
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* row = src + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4;
    std::uint8_t* out = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
    for (int x = 0; x < w * 4; x += 4) {
      const unsigned a = row[x + 3];
      // Adding 127 rounds the division to nearest: 200 at alpha 128 gives 25727 / 255 = 100.
      out[x] = static_cast<std::uint8_t>((row[x] * a + 127) / 255);
      out[x + 1] = static_cast<std::uint8_t>((row[x + 1] * a + 127) / 255);
      out[x + 2] = static_cast<std::uint8_t>((row[x + 2] * a + 127) / 255);
      out[x + 3] = static_cast<std::uint8_t>(a);
    }
  }
  glGenTextures(1, &t->id);
  glBindTexture(GL_TEXTURE_2D, t->id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // The smaller levels are averaged here: a software driver's glGenerateMipmap first compiles
  // a blit program, which cost the first menu frame some 40 ms.
  for (int level = 1, lw = w, lh = h; lw > 1 || lh > 1; ++level) {
    // The chain has to go down to 1 x 1, since the mipmap filter set below needs every level: 8 x
    // 2 is followed by 4 x 1, 2 x 1 and 1 x 1.
    pixels = HalfSize(pixels, lw, lh);
    lw = std::max(lw / 2, 1);
    lh = std::max(lh / 2, 1);
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, lw, lh, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t->id;
}

void GlRenderer::DrawUi(const RenderFrame& frame) {
  quads_.Begin(frame.screen);
  // Matches the GL state: the previous DrawUi left the scissor off, so a first item without a clip
  // changes nothing.
  scissor_.reset();
  for (const RenderFrame::UiItem& item : frame.ui) {
    if (const auto* q = std::get_if<RenderFrame::UiQuad>(&item))
      DrawQuad(*q);
    else
      DrawText(std::get<RenderFrame::UiText>(item), frame);
  }
  quads_.Flush();
  // The next frame's clear is cut by the scissor too.
  glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::Clip(const std::optional<Rect>& clip) {
  if (clip == scissor_) return;
  // Pending quads were added under the old clip and must be drawn before it changes.
  quads_.Flush();
  scissor_ = clip;
  if (clip) {
    glEnable(GL_SCISSOR_TEST);
    // Rounded outwards so that partly covered pixels are kept: x from 10.4 to 15.6 becomes 10 with
    // width 6.
    const int x = static_cast<int>(std::floor(clip->x)), y = static_cast<int>(std::floor(clip->y));
    glScissor(x, y, static_cast<int>(std::ceil(clip->XMax())) - x,
              static_cast<int>(std::ceil(clip->YMax())) - y);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
}

void GlRenderer::DrawQuad(const RenderFrame::UiQuad& ui) {
  Clip(ui.clip);
  GlQuadBatch::Quad q;
  q.rect = ui.rect;
  q.uv0 = ui.uv0;
  q.uv1 = ui.uv1;
  q.color = ui.color;
  q.shape = ui.shape;
  q.radius = ui.radius;
  if (ui.radial) {
    q.mode = GlQuadBatch::Mode::Radial;
    q.p0 = ui.startDegrees;
    q.p1 = ui.sweepDegrees;
  }
  quads_.SetTexture(ui.picture ? PictureTexture(*ui.picture) : 0);
  quads_.Add(q);
}

void GlRenderer::DrawText(const RenderFrame::UiText& t, const RenderFrame& frame) {
  Clip(t.clip);
  const int a = static_cast<int>(t.alignment);
  const int column = a % 3, row = a / 3;  // alignments run row by row
  // Alignment 5 is column 2, row 1, which gives (1, 0.5): right and middle.
  const GlText::Align align{static_cast<float>(column) * 0.5f, 1.0f - static_cast<float>(row) * 0.5f};
  // A view into the frame's shared line list, so firstLine + lineCount must stay within uiLines.
  const std::span<const std::string_view> lines(frame.uiLines.data() + t.firstLine, t.lineCount);
  text_.DrawLines(quads_, lines, t.rect, align, t.emPixels, t.lineSpacing, t.bold, t.color);
}

}  // namespace engine
