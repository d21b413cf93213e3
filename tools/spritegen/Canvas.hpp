#pragma once
// A picture being drawn: shapes are painted over it one after another.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "tools/spritegen/Paint.hpp"
#include "tools/spritegen/Shape.hpp"

namespace spritegen {

/// A width x height picture, transparent at first. Shapes are placed in units, y pointing down:
/// the point p lands on pixel position `origin + p * scale`, and pixel (x, y) covers the square
/// from (x, y) to (x + 1, y + 1) in pixel positions. At scale 1 and origin 0 units are pixels; a
/// picture drawn for 512 x 512 units fills a 192 x 192 canvas at scale 192 / 512.
class Canvas {
 public:
  Canvas(int width, int height, float scale = 1, Vec2 origin = Vec2(0));

  int Width() const { return width_; }
  int Height() const { return height_; }
  /// The box of the whole picture, in units.
  Box Bounds() const;
  /// A transparent canvas of this one's size and units, to draw a layer on for Composite.
  Canvas Layer() const { return Canvas(width_, height_, scale_, origin_); }

  /// Paints `paint` over the picture where `shape` covers it. Edges fade over one pixel and
  /// `soft` - 1 units more: 1 smooths them, larger values blur them (soft shadows and glows).
  /// `opacity` scales the paint.
  void Fill(const Shape& shape, const Paint& paint, float soft = 1, float opacity = 1);
  void Fill(const Shape& shape, Color color, float soft = 1, float opacity = 1);
  /// Clears the picture where `shape` covers it, as if it had been cut out with smoothed edges.
  void Erase(const Shape& shape, float soft = 1);
  /// Clears the picture outside `shape`.
  void Clip(const Shape& shape);

  /// Paints `layer`, a picture of the same size in pixels drawn on its own (at any units), over this one.
  void Composite(const Canvas& layer);

  /// The colour at pixel (x, y), straight alpha.
  Color At(int x, int y) const;
  /// Rows top to bottom of 8-bit straight-alpha RGBA. Fully transparent pixels take the colour of
  /// their nearest drawn neighbours, so filtering a scaled picture never pulls a dark fringe in.
  std::vector<std::uint8_t> ToRgba8() const;

 private:
  // Calls `apply(pixel, centre, coverage)` for every pixel `shape` touches, its centre in units and
  // its coverage in (0, 1].
  template <typename Apply>
  void Cover(const Shape& shape, float soft, Apply apply);
  // Row-major slot of pixel (x, y), computed in size_t so large canvases cannot overflow.
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }

  // The mean colour of the known pixels among (x, y) and its eight neighbours, into `mean`; false
  // where none is known.
  bool KnownMean(int x, int y, const std::vector<glm::vec3>& colour, const std::vector<bool>& known,
                 glm::vec3& mean) const;

  // The centre of pixel (x, y) in units.
  Vec2 Centre(int x, int y) const {
    return (Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - origin_) / scale_;
  }

  int width_;
  int height_;
  float scale_;
  Vec2 origin_;
  std::vector<glm::vec4> pixels_;  // premultiplied, so compositing is a plain weighted sum
};

}  // namespace spritegen
