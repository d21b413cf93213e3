#pragma once
#include <epoxy/gl.h>

#include <glm/mat4x4.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/gl/GlMeshBatch.hpp"
#include "backends/gl/GlProgram.hpp"
#include "backends/gl/GlQuadBatch.hpp"
#include "backends/gl/GlRenderTarget.hpp"
#include "backends/gl/GlText.hpp"
#include "engine/platform/Renderer.hpp"
#include "engine/render/RenderFrame.hpp"

namespace engine {

class Picture;

/// Draws a RenderFrame with OpenGL 3.3 core or ES 3.0 into the current context's default
/// framebuffer: the sky gradient, the frame's meshes (flat shading, one sun, ambient light, exp2
/// fog), lens flares, 3D text labels (hidden by nearer meshes), then the UI on top. The scene
/// goes through an offscreen target at the frame's RenderQuality scale and multisampling (rebuilt
/// when the level or the window size changes), upscaled over the window before the UI is drawn at
/// full resolution. The caller swaps buffers. Must be created, used and destroyed with its
/// context current.
class GlRenderer : public Renderer {
 public:
  GlRenderer() = default;
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  /// Builds shaders, buffers and font atlases (fonts from `assetFolders` first, as GlText::Init
  /// reads them) and installs its font's TextMetrics; false with `error` saying what failed.
  bool Init(bool gles, const std::vector<std::string>& assetFolders, std::string& error);
  void Draw(const RenderFrame& frame) override;

  /// Mesh draw calls of the last frame.
  int LastDrawCalls() const { return drawCalls_; }

 private:
  void DrawSky(const RenderFrame::Lighting& light, const glm::mat4& proj, const glm::mat4& view, int bands);
  void DrawMeshes(const RenderFrame& frame, float screenHeight);
  void DrawFlares(const std::vector<RenderFrame::Flare>& flares);
  void DrawLabels(const std::vector<RenderFrame::Label>& labels);
  void DrawUi(const RenderFrame& frame);
  void Clip(const std::optional<Rect>& clip);
  void DrawQuad(const RenderFrame::UiQuad& q);
  void DrawText(const RenderFrame::UiText& t, const RenderFrame& frame);
  GLuint PictureTexture(const Picture& picture);

  GlProgram sky_;
  GlMeshBatch meshes_;
  GLuint emptyVao_ = 0;
  struct {
    GLint invViewProj, top, bottom, exposure, bands;
  } skyLoc_{};
  GlRenderTarget target_;
  // A window opened with its own multisampling cannot take the stretched scene: drawn straight in.
  bool multisampledWindow_ = false;
  GlQuadBatch quads_;
  GlText text_;
  std::vector<std::string_view> labelLines_;  // kept for its room
  std::optional<Rect> scissor_;               // the UI's clip being drawn with
  int drawCalls_ = 0;
  // Picture textures made by this renderer point at this token; one from an earlier renderer
  // (its context gone) is made again rather than used or deleted.
  std::shared_ptr<int> owner_ = std::make_shared<int>(0);
};

}  // namespace engine
