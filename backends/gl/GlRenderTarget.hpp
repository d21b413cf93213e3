#pragma once
#include <epoxy/gl.h>

namespace engine {

/// An offscreen colour and depth target the scene is drawn into at a chosen size and sample
/// count, then resolved and stretched with linear filtering over the default framebuffer. Rebuilt
/// only when the size or the sample count changes. Needs a current context for its whole life.
class GlRenderTarget {
 public:
  GlRenderTarget() = default;
  ~GlRenderTarget() { Release(); }
  GlRenderTarget(const GlRenderTarget&) = delete;
  GlRenderTarget& operator=(const GlRenderTarget&) = delete;

  /// Binds the target for drawing, sized `width` x `height` with `samples` (0: none, lowered to
  /// what the driver offers), and sets the viewport to it; false when the driver refuses the
  /// target, which is then left unbound.
  bool Bind(int width, int height, int samples);
  /// Resolves the samples and stretches the picture over the default framebuffer of
  /// `screenWidth` x `screenHeight`, which is left bound with the viewport on all of it.
  void Present(int screenWidth, int screenHeight);
  /// Samples per pixel of the built target (0: single-sampled).
  int Samples() const { return samples_; }

 private:
  bool Build(int width, int height, int samples);
  void Release();

  int width_ = 0, height_ = 0, samples_ = -1, asked_ = -1;
  // Drawn into: multisampled when samples_ > 0, otherwise the resolved buffers themselves.
  GLuint drawFbo_ = 0, drawColor_ = 0, drawDepth_ = 0;
  GLuint resolvedFbo_ = 0, resolvedColor_ = 0, resolvedDepth_ = 0;
};

}  // namespace engine
