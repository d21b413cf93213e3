#pragma once
// A picture being drawn: shapes are painted over it one after another.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "tools/spritegen/Paint.hpp"
#include "tools/spritegen/Shape.hpp"

namespace spritegen {

/// A width x height picture, transparent at first. Pixel (x, y) covers the square from (x, y) to
/// (x + 1, y + 1) in shape coordinates, y pointing down.
class Canvas {
 public:
  Canvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  /// The box of the whole picture, in pixels.
  Box Bounds() const;

  /// Paints `paint` over the picture where `shape` covers it. Edges fade over `soft` pixels: 1
  /// smooths them, larger values blur them (soft shadows and glows). `opacity` scales the paint.
  void Fill(const Shape& shape, const Paint& paint, float soft = 1, float opacity = 1);
  void Fill(const Shape& shape, Color color, float soft = 1, float opacity = 1);
  /// Clears the picture where `shape` covers it, as if it had been cut out with smoothed edges.
  void Erase(const Shape& shape, float soft = 1);
  /// Clears the picture outside `shape`.
  void Clip(const Shape& shape);

  /// Paints `layer`, a picture of the same size drawn on its own, over this one.
  void Composite(const Canvas& layer);

  /// The colour at pixel (x, y), straight alpha.
  Color At(int x, int y) const;
  /// Rows top to bottom of 8-bit straight-alpha RGBA. Fully transparent pixels take the colour of
  /// their nearest drawn neighbours, so filtering a scaled picture never pulls a dark fringe in.
  std::vector<std::uint8_t> ToRgba8() const;

 private:
  // Calls `apply(pixel, centre, coverage)` for every pixel `shape` touches, coverage in (0, 1].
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

  int width_;
  int height_;
  std::vector<glm::vec4> pixels_;  // premultiplied, so compositing is a plain weighted sum
};

}  // namespace spritegen
