/*
 * Rasterises shapes onto a grid of premultiplied float pixels and converts the result to 8-bit
 * RGBA. Fill and Erase go through Cover, which visits the pixels near a shape, turns the shape's
 * distance into a coverage and hands it to a small blend step; Clip walks the whole grid, and
 * Composite merges two grids slot by slot. Painting changes pixels_ in place, so the order of
 * calls decides what lies on top, while ToRgba8 only reads it.
 */
#include "tools/spritegen/Canvas.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace spritegen {
namespace {

// Both arguments are in pixels, with distance negative inside the shape. The ramp is centred on
// the outline: at soft 4, a distance of -2 gives 1, 0 gives 0.5 and 2 gives 0.
float Coverage(float distance, float soft) {
  const float t = std::clamp(0.5f - distance / soft, 0.0f, 1.0f);
  // A blur wider than a pixel shows its ramp; smoothstep hides where it starts and ends.
  return soft > 1 ? t * t * (3 - 2 * t) : t;
}

std::uint8_t Byte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Canvas::Canvas(int width, int height, float scale, Vec2 origin)
    : width_(width),
      height_(height),
      scale_(scale),
      origin_(origin),
      pixels_(static_cast<std::size_t>(std::max(width, 0) * std::max(height, 0))) {
  // The initialiser list has already run, counting negative sizes as zero so that they reach this
  // message instead of asking for a huge allocation.
  if (width <= 0 || height <= 0)
    throw std::invalid_argument("canvas of " + std::to_string(width) + " x " + std::to_string(height) +
                                " pixels");
  // Negated so that NaN is rejected too.
  if (!(scale > 0)) throw std::invalid_argument("canvas at scale " + std::to_string(scale));
}

Box Canvas::Bounds() const {
  return {-origin_ / scale_,
          (Vec2(static_cast<float>(width_), static_cast<float>(height_)) - origin_) / scale_};
}

template <typename Apply>
void Canvas::Cover(const Shape& shape, float soft, Apply apply) {
  // Only the part of soft above 1 scales: soft 12 at scale 0.5 gives 1 + 11 * 0.5 = 6.5 pixels,
  // while soft 1 stays one pixel wide at any scale.
  const float edge = 1 + std::max(soft - 1, 0.0f) * scale_;  // in pixels
  // Coverage reaches zero half an edge outside the outline, so this margin holds the whole ramp.
  const Box box = shape.Bounds().Grown((edge + 1) / scale_).Overlap(Bounds());
  const Vec2 lo = origin_ + box.min * scale_, hi = origin_ + box.max * scale_;
  const int x0 = std::max(static_cast<int>(std::floor(lo.x)), 0);
  const int x1 = std::min(static_cast<int>(std::ceil(hi.x)), width_);
  const int y0 = std::max(static_cast<int>(std::floor(lo.y)), 0);
  const int y1 = std::min(static_cast<int>(std::ceil(hi.y)), height_);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Vec2 centre = Centre(x, y);
      const float c = Coverage(shape(centre) * scale_, edge);
      if (c > 0) apply(pixels_[Index(x, y)], centre, c);
    }
  }
}

void Canvas::Fill(const Shape& shape, const Paint& paint, float soft, float opacity) {
  Cover(shape, soft, [&](glm::vec4& px, Vec2 at, float c) {
    const Color col = paint(at);
    const float a = std::clamp(col.a * c * opacity, 0.0f, 1.0f);
    px = glm::vec4(col.r * a, col.g * a, col.b * a, a) + px * (1 - a);
  });
}

void Canvas::Fill(const Shape& shape, Color color, float soft, float opacity) {
  Fill(shape, Solid(color), soft, opacity);
}

void Canvas::Erase(const Shape& shape, float soft) {
  Cover(shape, soft, [](glm::vec4& px, Vec2, float c) { px *= 1 - c; });
}

void Canvas::Clip(const Shape& shape) {
  // Cover would skip the pixels far from the shape, which are the very ones to clear.
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      pixels_[Index(x, y)] *= Coverage(shape(Centre(x, y)) * scale_, 1);
    }
  }
}

void Canvas::Composite(const Canvas& layer) {
  if (layer.width_ != width_ || layer.height_ != height_)
    throw std::invalid_argument("layer of " + std::to_string(layer.width_) + " x " +
                                std::to_string(layer.height_) + " composited onto a canvas of " +
                                std::to_string(width_) + " x " + std::to_string(height_));
  // The layer's colours already carry their alpha, so they are added unscaled.
  for (std::size_t i = 0; i < pixels_.size(); ++i)
    pixels_[i] = layer.pixels_[i] + pixels_[i] * (1 - layer.pixels_[i].a);
}

Color Canvas::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    throw std::out_of_range("pixel " + std::to_string(x) + ", " + std::to_string(y) + " outside the canvas");
  const glm::vec4 p = pixels_[Index(x, y)];
  // Nothing was drawn here, and dividing by this alpha would give no colour.
  if (p.a <= 0) return {0, 0, 0, 0};
  return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

bool Canvas::KnownMean(int x, int y, const std::vector<glm::vec3>& colour, const std::vector<bool>& known,
                       glm::vec3& mean) const {
  glm::vec3 sum(0);
  int n = 0;
  for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, height_ - 1); ++ny) {
    for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, width_ - 1); ++nx) {
      const auto j = Index(nx, ny);
      if (!known[j]) continue;
      sum += colour[j];
      ++n;
    }
  }
  if (n == 0) return false;
  mean = sum / static_cast<float>(n);
  return true;
}

std::vector<std::uint8_t> Canvas::ToRgba8() const {
  const std::size_t count = Index(0, height_);
  std::vector<glm::vec3> colour(count);
  std::vector<bool> known(count);
  std::vector<std::uint8_t> out(count * 4);
  for (std::size_t i = 0; i < count; ++i) {
    const glm::vec4 p = pixels_[i];
    out[i * 4 + 3] = Byte(p.a);
    // Judged by the rounded byte: alpha 0.001 becomes 0 and takes its neighbours' colour, and the
    // division below never meets a zero alpha.
    known[i] = out[i * 4 + 3] > 0;
    if (known[i]) colour[i] = glm::vec3(p) / p.a;
  }
  // Grow the drawn colours outwards a ring at a time into the invisible pixels around them; a
  // few rings cover every filter footprint the UI uses.
  for (int ring = 0; ring < 4; ++ring) {
    // Pixels filled in this ring are marked only in the copy, so they feed the next ring and not
    // this one; otherwise colours would smear right and down along the scan.
    std::vector<bool> next = known;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const auto i = Index(x, y);
        if (known[i]) continue;
        if (!KnownMean(x, y, colour, known, colour[i])) continue;
        next[i] = true;
      }
    }
    known = std::move(next);
  }
  for (std::size_t i = 0; i < count; ++i) {
    out[i * 4 + 0] = Byte(colour[i].r);
    out[i * 4 + 1] = Byte(colour[i].g);
    out[i * 4 + 2] = Byte(colour[i].b);
  }
  return out;
}

}  // namespace spritegen
