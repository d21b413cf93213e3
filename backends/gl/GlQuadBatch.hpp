#pragma once
#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "backends/gl/GlProgram.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Rect.hpp"

namespace engine {

/// Screen-space quads in pixels (origin bottom-left, y up), batched into one buffer and drawn
/// with premultiplied alpha blending: UI rects, sprites, fills, text glyphs and flare glows over
/// everything, or world labels tested against the scene's depth. Quads are drawn in the order
/// added; a texture change flushes the batch. Depth is never written.
class GlQuadBatch {
 public:
  enum class Mode {
    Rect = 0,    // texture x colour, rounded to `shape` with `radius`
    Text = 1,    // the texture's red channel is a FontFace distance field; p0 = screen px per baked px
    Glow = 2,    // a soft additive disc filling the rect; the texture is not read
    Radial = 3,  // Rect, limited to the sector from p0 degrees sweeping p1 degrees (negative: clockwise)
  };
  struct Quad {
    Rect rect;
    /// Texture coordinates at the rect's bottom-left and top-right corners.
    Vec2 uv0{0, 0}, uv1{1, 1};
    /// Straight (not premultiplied) colour.
    Color color;
    /// The rounded rect the quad is cut to and the radial sector is centred on; an empty shape
    /// means `rect` itself.
    Rect shape;
    float radius = 0;
    Mode mode = Mode::Rect;
    float p0 = 0, p1 = 0;
  };

  GlQuadBatch() = default;
  ~GlQuadBatch();
  GlQuadBatch(const GlQuadBatch&) = delete;
  GlQuadBatch& operator=(const GlQuadBatch&) = delete;

  /// Builds the shader and buffers; false with `error` on failure. Needs a current context.
  bool Init(bool gles, std::string& error);
  /// Starts drawing on a drawable of `screen` pixels: sets blending; with `depthTest` the quads
  /// hide behind what the depth buffer holds nearer than their depth, otherwise they cover it.
  void Begin(Vec2 screen, bool depthTest = false);
  /// Depth of the next quads in OpenGL's normalised device z (-1 near plane, 1 far plane);
  /// Begin sets 0. Only matters with the depth test on.
  void SetDepth(float ndcZ) { depth_ = ndcZ; }
  /// Texture for the next quads (0: plain white). Flushes when it changes.
  void SetTexture(GLuint texture);
  void Add(const Quad& q);
  /// Draws what is pending.
  void Flush();
  GLuint WhiteTexture() const { return white_; }

 private:
  struct Vertex {
    float x, y, u, v;
    float r, g, b, a;
    float lx, ly;  // position relative to the shape's centre, pixels
    float hx, hy;  // half size of the shape
    float radius, mode;
    float p0, p1;
    float z;
  };
  GlProgram program_;
  GLuint vao_ = 0, vbo_ = 0, ebo_ = 0, white_ = 0;
  GLint screenLoc_ = -1;
  GLuint texture_ = 0;
  float depth_ = 0;
  size_t capacity_ = 0;  // quads the buffer holds
  std::vector<Vertex> vertices_;
};

}  // namespace engine
