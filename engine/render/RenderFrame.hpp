#pragma once
#include <cmath>
#include <glm/mat4x4.hpp>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/RenderQuality.hpp"
#include "engine/ui/TextAlignment.hpp"
#include "engine/ui/UiDrawable.hpp"

namespace engine {

struct CachedMesh;
class Material;

/// Everything a renderer draws in one frame, filled by the engine at the render step (headless
/// runs too) from the main camera, the active SceneLighting and the enabled render components.
/// A renderer reads only this; pointers in it are valid until the next frame's updates.
struct RenderFrame {
  /// The main camera's view, as the frame was filled.
  struct View {
    glm::mat4 view{1};
    /// For the screen's aspect.
    glm::mat4 proj{1};
    Vec3 eye{0}, forward{0, 0, 1};
    float nearClip = 0.3f;
    /// tan of half the vertical field of view.
    float tanHalfFov = 1;

    /// Pixels per world unit at `depth` in front of the camera on a screen `screenHeight` pixels
    /// tall (as Camera::PixelsPerUnitAt).
    float PixelsPerUnitAt(float depth, float screenHeight) const {
      const float halfHeight = depth * tanHalfFov;
      return halfHeight > 0 ? screenHeight * 0.5f / halfHeight : 0;
    }
    /// Where `world` lands on a screen of `screen` pixels (y up) and its depth in front of the
    /// camera (as Camera::WorldToScreenPoint, without building the matrices again).
    Vec3 ScreenPoint(Vec3 world, Vec2 screen) const {
      const glm::vec4 inEye = view * glm::vec4(world, 1);
      const glm::vec4 clip = proj * inEye;
      const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
      return {(clip.x / w * 0.5f + 0.5f) * screen.x, (clip.y / w * 0.5f + 0.5f) * screen.y, -inEye.z};
    }
  };
  /// The scene's light as the mesh shading reads it. Without a SceneLighting objects show their
  /// plain colours: full ambient, no sun, no fog, no sky.
  struct Lighting {
    Vec3 ambient{1}, toSun{0, 1, 0}, sun{0};
    bool fog = false;
    Color fogColor{0, 0, 0, 1};
    float fogDensity = 0, fogStart = 0;
    bool sky = false;
    Color skyTop, skyBottom;
    float skyExposure = 1;
  };
  /// One mesh to draw.
  struct Item {
    const CachedMesh* mesh = nullptr;
    /// Null for none (white, not unlit, no emission).
    const Material* material = nullptr;
    glm::mat4 model{1};
    /// Straight alpha; below 1 only for blended items.
    Color color;
    /// Distance in front of the camera along its forward; 0 where unknown (behind the camera or
    /// at its eye), which draws full detail.
    float depth = 0;
  };
  /// A glow at a point on screen.
  struct Flare {
    /// Centre in window pixels from the bottom-left, and diameter in pixels.
    Vec2 centre{0};
    float diameter = 0;
    /// The flare's colour, alpha scaled by how far it has faded in.
    Color color;
  };
  /// A world label on screen, in front of the camera and tall enough to show.
  struct Label {
    const std::string* text = nullptr;
    /// Its point in window pixels from the bottom-left.
    Vec2 at{0};
    /// Height of one line in pixels.
    float linePixels = 0;
    /// Depth to test against the meshes, in normalised device coordinates (-1..1).
    float ndcDepth = 0;
    TextAlignment anchor = TextAlignment::MiddleCenter;
    bool bold = false;
    /// Its colour, fogged as a mesh at its point would be.
    Color color;
  };

  /// Window pixels.
  Vec2 screen{0};
  RenderQuality quality{};
  /// Whether a main camera sees the scene; without one only the clear colour and the UI show.
  bool hasCamera = false;
  View camera;
  Color clearColor{0, 0, 0, 1};
  Lighting light;
  /// Opaque meshes in the render system's order.
  std::vector<Item> opaque;
  /// See-through meshes, far to near.
  std::vector<Item> blended;
  std::vector<Flare> flares;
  std::vector<Label> labels;
  /// The UI over the scene, back to front.
  std::vector<UiDrawable> ui;
};

}  // namespace engine
