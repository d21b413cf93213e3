#pragma once

namespace engine {

class Engine;

/// What a backend that can draw provides: called once per frame at the render step, after the
/// frame's updates and deferred destructions. The headless backend installs none.
class Renderer {
 public:
  virtual ~Renderer() = default;
  /// Draws the loaded scenes of `engine` (3D objects, labels, flares, UI) into the current frame.
  /// No default: a backend that cannot draw installs no renderer, and the render step draws nothing.
  virtual void Draw(Engine& engine) = 0;
};

}  // namespace engine
