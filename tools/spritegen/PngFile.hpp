#pragma once
// Writing and reading back 8-bit RGBA PNG files.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace spritegen {

/// A decoded picture: rows top to bottom of 8-bit straight-alpha RGBA.
struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

/// Writes `image` to `path`; the same pixels always give the same bytes. Throws naming the path when
/// the file cannot be written.
void SavePng(const std::filesystem::path& path, const PngImage& image);
/// Reads the PNG at `path` as RGBA. Throws naming the path when it cannot be read or decoded.
PngImage LoadPng(const std::filesystem::path& path);

}  // namespace spritegen
