#pragma once
#include <cmath>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/Rect.hpp"
#include "engine/render/RenderQuality.hpp"
#include "engine/render/TextAlignment.hpp"

namespace engine {

struct CachedMesh;
class Material;
class Picture;

/// Everything a renderer draws in one frame, filled by the engine at the render step (headless
/// runs too) from the main camera, the active SceneLighting, the enabled render components and
/// whatever adds to the frame (the UI, RenderSystem::AddSource). A renderer reads only this;
/// pointers and views in it are valid until the next frame's updates.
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

  /// A rect of the UI: a picture, or a plain colour, over part of the screen.
  struct UiQuad {
    /// Window pixels from the bottom-left.
    Rect rect;
    /// The part of the picture at the rect's bottom-left and top-right corners (v = 0 at the
    /// picture's bottom).
    Vec2 uv0{0, 0}, uv1{1, 1};
    /// Null for a plain colour.
    const Picture* picture = nullptr;
    /// Straight alpha.
    Color color;
    /// The rounded rect the quad is cut to, with corners of `radius` pixels (the parts of a
    /// sliced image share their image's); an empty shape means `rect` itself.
    Rect shape;
    float radius = 0;
    /// A radial fill: only the sector of `shape` from `startDegrees` (counter-clockwise from +x)
    /// sweeping `sweepDegrees` (negative: clockwise) shows.
    bool radial = false;
    float startDegrees = 0, sweepDegrees = 0;
    /// Set under a mask: only the part inside this rect (window pixels) shows.
    std::optional<Rect> clip;
  };
  /// A block of UI text, already broken into lines.
  struct UiText {
    /// Its lines: `lineCount` of RenderFrame::uiLines from `firstLine`.
    std::uint32_t firstLine = 0, lineCount = 0;
    /// The box it is placed in, window pixels from the bottom-left.
    Rect rect;
    TextAlignment alignment = TextAlignment::UpperLeft;
    /// The font size in pixels, and the distance between baselines as a multiple of the font's.
    float emPixels = 0, lineSpacing = 1;
    bool bold = false;
    Color color;
    std::optional<Rect> clip;
  };
  using UiItem = std::variant<UiQuad, UiText>;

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
  std::vector<UiItem> ui;
  /// The lines of the UI's texts.
  std::vector<std::string_view> uiLines;
};

}  // namespace engine
