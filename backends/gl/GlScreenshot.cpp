/*
 * Copies the framebuffer into memory and writes such a buffer out as a PNG. The two functions are
 * independent and share only the layout: tightly packed RGBA rows, top row first.
 */
#include "backends/gl/GlScreenshot.hpp"

#include <epoxy/gl.h>

#include <algorithm>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

// Rows are swapped in pairs from the outside in: at height 5 rows 0 and 4, then 1 and 3, while row
// 2 stays. An empty size gives an empty vector, which SavePng refuses.
std::vector<std::uint8_t> GlScreenshot::ReadPixels(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<std::uint8_t> pixels(row * static_cast<size_t>(height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL reads bottom row first.
  for (size_t y = 0; y < static_cast<size_t>(height) / 2; ++y)
    std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                     pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                     pixels.end() - static_cast<std::ptrdiff_t>((y + 1) * row));
  // The framebuffer's alpha is whatever blending left; a screenshot is opaque.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return pixels;
}

bool GlScreenshot::SavePng(const std::string& path, int width, int height,
                           const std::vector<std::uint8_t>& rgba, std::string& error) {
  // A longer buffer is accepted and its tail ignored.
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    error = path + ": no pixels to save";
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    error = path + ": cannot write PNG";
    return false;
  }
  return true;
}

}  // namespace engine
