/*
 * Gathers screen-space quads that share a texture and draws them in one call, with plain, rounded,
 * text, glow and arc shapes all computed in a single shader. Begin sets the screen size and blend
 * state, Add appends four corners per quad, and SetTexture flushes when the texture changes. The
 * caller has to end with Flush, because Begin discards whatever is still queued. Quads appear in
 * the order they were added.
 */
#include "backends/gl/GlQuadBatch.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "backends/gl/FontFace.hpp"

namespace engine {
namespace {

// Pixels become clip space with y up: on a screen 800 wide, x = 400 lands at 0 and x = 800 at 1.
const char* kVertex = R"(
layout(location = 0) in vec4 aPosUv;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aLocalHalf;
layout(location = 3) in vec4 aShape;
layout(location = 4) in float aDepth;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vLocalHalf;
out vec4 vShape;
void main() {
  vUv = aPosUv.zw;
  vColor = aColor;
  vLocalHalf = aLocalHalf;
  vShape = aShape;
  gl_Position = vec4(aPosUv.xy / uScreen * 2.0 - 1.0, aDepth, 1.0);
}
)";

// vShape: radius, mode, p0, p1. Output is premultiplied.
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vLocalHalf;
in vec4 vShape;
uniform sampler2D uTexture;
uniform float uSdfSteps;
out vec4 oColor;

float Rounded(vec2 p, vec2 halfSize, float radius) {
  float r = min(radius, min(halfSize.x, halfSize.y));
  vec2 q = abs(p) - (halfSize - vec2(r));
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
  return clamp(0.5 - d, 0.0, 1.0);
}

void main() {
  int mode = int(vShape.y + 0.5);
  vec2 p = vLocalHalf.xy;
  vec2 halfSize = vLocalHalf.zw;
  if (mode == 1) {
    float d = (texture(uTexture, vUv).r * 255.0 - 128.0) / uSdfSteps * vShape.z;
    float a = vColor.a * clamp(d + 0.5, 0.0, 1.0);
    oColor = vec4(vColor.rgb * a, a);
    return;
  }
  if (mode == 2) {
    float d = length(p) / max(halfSize.x, 1.0);
    float g = max(1.0 - d, 0.0);
    g = g * g * (0.4 + 0.6 * exp(-d * d * 16.0));
    oColor = vec4(vColor.rgb * vColor.a * g, 0.0);
    return;
  }
  vec4 c = texture(uTexture, vUv) * vColor;
  float a = c.a * Rounded(p, halfSize, vShape.x);
  if (mode == 3) {
    float sweep = abs(vShape.w);
    if (sweep < 360.0) {
      float turn = vShape.w < 0.0 ? -1.0 : 1.0;
      float rel = mod((degrees(atan(p.y, p.x)) - vShape.z) * turn + 720.0, 360.0);
      float inside = rel <= sweep ? min(rel, sweep - rel) : -min(rel - sweep, 360.0 - rel);
      a *= clamp(radians(inside) * length(p) + 0.5, 0.0, 1.0);
    }
  }
  oColor = vec4(c.rgb * a, a);
}
)";

constexpr size_t kInitialQuads = 1024;

}  // namespace

GlQuadBatch::~GlQuadBatch() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ebo_) glDeleteBuffers(1, &ebo_);
  if (white_) glDeleteTextures(1, &white_);
}

bool GlQuadBatch::Init(bool gles, std::string& error) {
  if (!program_.Build("quad", kVertex, kFragment, gles, error)) return false;
  program_.Use();
  // Uniform values belong to the program, so these two are set once, with the program in use; unit
  // 0 is the one Flush binds to.
  glUniform1i(program_.Uniform("uTexture"), 0);
  glUniform1f(program_.Uniform("uSdfSteps"), FontFace::kSdfSteps);
  screenLoc_ = program_.Uniform("uScreen");

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The first sixteen floats of a Vertex are read as four vec4s, so its fields must keep the order
  // in which Add fills them.
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(i * 4 * sizeof(float))));
  }
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offsetof(Vertex, z))));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glBindVertexArray(0);

  // A quad without a texture samples this white texel and so keeps its own colour, which lets it
  // use the same shader as textured ones.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return true;
}

void GlQuadBatch::Begin(Vec2 screen, bool depthTest) {
  vertices_.clear();
  texture_ = white_;
  depth_ = 0;
  program_.Use();
  // A screen of size zero, as with a minimised window, would otherwise make the vertex shader
  // divide by zero.
  glUniform2f(screenLoc_, screen.x > 0 ? screen.x : 1, screen.y > 0 ? screen.y : 1);
  if (depthTest) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  // Quads never write depth, so among themselves the order of drawing decides.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlQuadBatch::SetTexture(GLuint texture) {
  if (!texture) texture = white_;
  if (texture == texture_) return;
  // The queued quads were meant for the old texture and have to be drawn before it is replaced.
  Flush();
  texture_ = texture;
}

void GlQuadBatch::Add(const Quad& q) {
  // A quad may be larger than the shape drawn in it. With a shape 20 wide centred at x = 50 and a
  // rect from 30 to 70, local x runs from -20 to 20 against a half width of 10.
  const Rect& s = q.shape.width > 0 || q.shape.height > 0 ? q.shape : q.rect;
  const Vec2 c = s.Center();
  const float hx = s.width * 0.5f, hy = s.height * 0.5f;
  const float mode = static_cast<float>(static_cast<int>(q.mode));
  const auto corner = [&](float x, float y, float u, float v) {
    vertices_.push_back({x, y, u, v, q.color.r, q.color.g, q.color.b, q.color.a, x - c.x, y - c.y, hx, hy,
                         q.radius, mode, q.p0, q.p1, depth_});
  };
  // The corners go round from the bottom left, the order the index pattern in Flush expects.
  corner(q.rect.x, q.rect.y, q.uv0.x, q.uv0.y);
  corner(q.rect.XMax(), q.rect.y, q.uv1.x, q.uv0.y);
  corner(q.rect.XMax(), q.rect.YMax(), q.uv1.x, q.uv1.y);
  corner(q.rect.x, q.rect.YMax(), q.uv0.x, q.uv1.y);
}

void GlQuadBatch::Flush() {
  if (vertices_.empty()) return;
  const size_t quads = vertices_.size() / 4;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Both buffers grow together. The indices depend only on a quad's position, so they are
  // rewritten just here: quad 2 has vertices 8 to 11 and triangles 8, 9, 10 and 8, 10, 11.
  if (quads > capacity_) {
    capacity_ = std::max(quads, std::max(capacity_ * 2, kInitialQuads));
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * 4 * sizeof(Vertex)), nullptr,
                 GL_DYNAMIC_DRAW);
    std::vector<std::uint32_t> indices(capacity_ * 6);
    for (std::uint32_t i = 0; i < capacity_; ++i) {
      const std::uint32_t v = i * 4;
      const std::uint32_t quad[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
      std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(i) * 6);
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                  vertices_.data());
  // Program and texture are bound again because other code may have changed them since Begin.
  // Blend and depth state are not, so drawing in between must leave those as Begin set them.
  program_.Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  vertices_.clear();
}

}  // namespace engine
