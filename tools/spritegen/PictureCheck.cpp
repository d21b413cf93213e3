#include "tools/spritegen/PictureCheck.hpp"

#include <algorithm>

namespace spritegen {
namespace {

// Below this mean opacity a picture is taken to have lost its drawing.
constexpr double kMinCoverage = 0.03;
// Largest channel spread (in 8-bit steps) that still counts as grey in a white picture.
constexpr int kGreyTolerance = 8;

std::string At(int x, int y) { return " at pixel " + std::to_string(x) + ", " + std::to_string(y); }

// What the pixels of a picture add up to, for the checks on the whole.
struct Tally {
  std::size_t partial = 0, coloured = 0;
  bool reachesBorder = false;
};

// The fault the RGBA pixel `p` shows in `picture`, or null; counts it into `tally`.
const char* PixelFault(const Picture& picture, const std::uint8_t* p, bool border, Tally& tally) {
  if (p[3] > 0 && p[3] < 255) ++tally.partial;
  if (picture.frame == Frame::Opaque && p[3] != 255) return "is not opaque";
  if (picture.frame == Frame::Clear && border && p[3] > 0) return "touches its border";
  if (border && p[3] == 255) tally.reachesBorder = true;
  // Invisible pixels only carry colour bled in from their neighbours.
  if (p[3] == 0) return nullptr;
  const int spread = std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
  if (spread <= kGreyTolerance) return nullptr;
  if (picture.white) return "is meant to be white but has colour";
  ++tally.coloured;
  return nullptr;
}

}  // namespace

double MeanOpacity(const std::vector<std::uint8_t>& rgba) {
  if (rgba.empty()) return 0;
  double sum = 0;
  // Alpha is the fourth byte of each pixel, hence the start at 3.
  for (std::size_t i = 3; i < rgba.size(); i += 4) sum += rgba[i];
  return sum / 255.0 / (static_cast<double>(rgba.size()) / 4);
}

std::string PictureFault(const Picture& picture, const std::vector<std::uint8_t>& rgba) {
  const int w = picture.width, h = picture.height;
  if (w <= 0 || h <= 0 || rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)
    return "has " + std::to_string(rgba.size()) + " bytes, not " + std::to_string(w) + " x " +
           std::to_string(h) + " RGBA";
  Tally tally;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* p =
          &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) *
                4];
      const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      if (const char* fault = PixelFault(picture, p, border, tally)) return fault + At(x, y);
    }
  }
  const double coverage = MeanOpacity(rgba);
  if (coverage < kMinCoverage) return "is nearly empty (" + std::to_string(coverage * 100) + " % covered)";
  if (picture.frame == Frame::Bleed && !tally.reachesBorder) return "does not reach its border";
  if (picture.frame != Frame::Opaque && tally.partial == 0) return "has no smoothed edges";
  if (!picture.white && tally.coloured == 0) return "is meant to be in colour but is all grey";
  return {};
}

}  // namespace spritegen
