#pragma once

namespace engine {

struct RenderFrame;

/// What a backend that can draw provides: called once per frame at the render step, after the
/// frame's updates and deferred destructions, with the frame the engine filled. The headless
/// backend installs none.
class Renderer {
 public:
  virtual ~Renderer() = default;
  /// Draws `frame` (3D objects, labels, flares, UI) into the current frame; reads nothing else
  /// of the engine. No default: a backend that cannot draw installs no renderer, and the render
  /// step draws nothing.
  virtual void Draw(const RenderFrame& frame) = 0;
};

}  // namespace engine
