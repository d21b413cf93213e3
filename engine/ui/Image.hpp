#pragma once
#include <array>
#include <cstddef>
#include <memory>

#include "engine/render/Rect.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Sprite.hpp"

namespace engine {

/// Simple: the whole rect. Filled: only the `fillAmount` part of it (bars, radial timers).
/// Sliced: the sprite's corners keep their shape around stretched edges and middle, so a
/// rounded panel or pill stays round at any size.
enum class ImageType { Simple, Filled, Sliced };
/// How a filled image grows. Origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
/// Radial360 0 bottom, 1 right, 2 top, 3 left.
enum class FillMethod { Horizontal, Vertical, Radial360 };

/// A sprite (or, without one, a plain colour) stretched over its object's rect, optionally with
/// rounded corners. Hit by the pointer by default.
class Image : public Graphic {
 public:
  Image() { raycastTarget = true; }

  /// The picture; null draws a plain rect of the colour.
  std::shared_ptr<Sprite> sprite;
  /// "imageType" in scene files, where "type" names the component.
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  /// 0..1 of the rect shown when Filled.
  float fillAmount = 1;
  /// Radial fills only: whether the filled part grows clockwise from its origin.
  bool fillClockwise = true;
  /// Corner radius in reference units (scaled like the rect); 0 for square corners. Drawn at
  /// most half the rect's shorter side, so a large radius makes a pill of any size.
  float cornerRadius = 0;
  /// Sliced only: the sprite pixels along each side that hold its corners, drawn as that many
  /// reference units; all four shrink alike where the rect is smaller than two of them.
  float sliceBorder = 0;

  /// For a linear fill (Horizontal, Vertical) or a Simple image: the part of `rect` to draw and
  /// the matching part of the sprite in texture coordinates (0..1, v = 0 at the bottom).
  struct LinearPart {
    Rect rect;
    Rect uv;
  };
  LinearPart LinearFill(const Rect& rect) const;
  /// Up to nine parts, held in place: a sliced image is cut again every frame it is drawn.
  struct SlicedPartList {
    std::array<LinearPart, 9> parts{};
    size_t count = 0;
    void Add(const LinearPart& part) { parts[count++] = part; }
    size_t size() const { return count; }
    const LinearPart* begin() const { return parts.data(); }
    const LinearPart* end() const { return parts.data() + count; }
    const LinearPart& front() const { return parts.front(); }
    const LinearPart& back() const { return parts[count - 1]; }
  };
  /// For a Sliced image: the parts of `rect` to draw (at most nine, none empty) with their parts
  /// of the sprite; `pixelScale` is screen pixels per reference unit. Without a sprite or a
  /// border, the whole rect and sprite.
  SlicedPartList SlicedParts(const Rect& rect, float pixelScale) const;
  /// For Radial360: the angle in degrees (counter-clockwise from the +x axis) where the fill
  /// starts, and the signed sweep (negative = clockwise) covered by fillAmount.
  float RadialStartDegrees() const;
  float RadialSweepDegrees() const;

  void SetFillAmount(float amount);
};

}  // namespace engine
