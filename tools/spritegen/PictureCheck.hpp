#pragma once
// The checks a drawn picture must pass before it ships.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/spritegen/Pictures.hpp"

namespace spritegen {

/// Mean opacity of 8-bit RGBA pixels, from 0 (empty) to 1 (solid).
double MeanOpacity(const std::vector<std::uint8_t>& rgba);
/// Why `rgba` (8-bit straight-alpha RGBA rows) is not fit to ship as `picture`, or empty when it is:
/// the wrong size, nearly empty, off its frame, without smoothed edges, or coloured against its kind.
std::string PictureFault(const Picture& picture, const std::vector<std::uint8_t>& rgba);

}  // namespace spritegen
