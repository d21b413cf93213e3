/*
 * Draws go to a multisampled framebuffer when samples are in use, otherwise straight to the
 * single-sampled one that Present reads from. Bind builds the renderbuffers when they are needed
 * and makes the target current, the caller draws, and Present copies the colour to the default
 * framebuffer. The GL names and the size they were built for change together, through Build and
 * Release.
 */
#include "backends/gl/GlRenderTarget.hpp"

#include <algorithm>

namespace engine {
namespace {

GLuint Renderbuffer(GLenum format, int samples, int width, int height) {
  GLuint rb = 0;
  glGenRenderbuffers(1, &rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  if (samples > 0)
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
  else
    glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
  return rb;
}

// Leaves the new framebuffer bound, which the completeness checks in Build rely on. A `depth` of 0
// attaches nothing, giving a colour-only framebuffer.
GLuint Framebuffer(GLuint color, GLuint depth) {
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  return fbo;
}

}  // namespace

bool GlRenderTarget::Bind(int width, int height, int samples) {
  // Compares with the count asked for, not the one granted: if 8 is asked and the driver stops at
  // 4, samples_ is 4 but asked_ stays 8, so the next Bind with 8 rebuilds nothing. After a refusal
  // Release resets these fields, so the next Bind tries again.
  if (width != width_ || height != height_ || samples != asked_) {
    if (!Build(width, height, samples)) {
      Release();
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return false;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  glViewport(0, 0, width_, height_);
  return true;
}

bool GlRenderTarget::Build(int width, int height, int samples) {
  Release();
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  width_ = width;
  height_ = height;
  asked_ = samples;
  samples_ = std::clamp(samples, 0, std::max(most, 0));
  // RGBA8 and DEPTH24 are renderable on both GL 3.3 and ES 3.0, so the resolve blit is between
  // identical formats, as ES requires.
  resolvedColor_ = Renderbuffer(GL_RGBA8, 0, width, height);
  // Depth only where the scene is drawn: the multisampled buffers carry their own.
  if (samples_ == 0) resolvedDepth_ = Renderbuffer(GL_DEPTH_COMPONENT24, 0, width, height);
  resolvedFbo_ = Framebuffer(resolvedColor_, resolvedDepth_);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (samples_ > 0) {
    drawColor_ = Renderbuffer(GL_RGBA8, samples_, width, height);
    drawDepth_ = Renderbuffer(GL_DEPTH_COMPONENT24, samples_, width, height);
    drawFbo_ = Framebuffer(drawColor_, drawDepth_);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  } else {
    drawFbo_ = resolvedFbo_;
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  return complete;
}

void GlRenderTarget::Present(int screenWidth, int screenHeight) {
  // A multisampled blit cannot scale, so the samples are first resolved at equal size and only
  // then stretched.
  if (samples_ > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolvedFbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolvedFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // At equal sizes the pixels are copied one to one and need no filtering.
  const GLenum filter = width_ == screenWidth && height_ == screenHeight ? GL_NEAREST : GL_LINEAR;
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, screenWidth, screenHeight, GL_COLOR_BUFFER_BIT, filter);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screenWidth, screenHeight);
}

void GlRenderTarget::Release() {
  // Without multisampling both names are the same framebuffer, which is deleted once, through
  // resolvedFbo_.
  if (drawFbo_ && drawFbo_ != resolvedFbo_) glDeleteFramebuffers(1, &drawFbo_);
  if (resolvedFbo_) glDeleteFramebuffers(1, &resolvedFbo_);
  for (GLuint* rb : {&drawColor_, &drawDepth_, &resolvedColor_, &resolvedDepth_})
    if (*rb) glDeleteRenderbuffers(1, rb);
  drawFbo_ = drawColor_ = drawDepth_ = resolvedFbo_ = resolvedColor_ = resolvedDepth_ = 0;
  width_ = height_ = 0;
  samples_ = asked_ = -1;
}

}  // namespace engine
