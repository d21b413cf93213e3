#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Reading back what GL drew, and saving it as PNG.
class GlScreenshot {
 public:
  /// The current read buffer (the back buffer of the default framebuffer), `width` x `height`
  /// pixels from the bottom-left: RGBA bytes, top row first (as images store them).
  static std::vector<std::uint8_t> ReadPixels(int width, int height);
  /// Writes RGBA pixels (top row first) as a PNG file; false with `error` naming the path.
  static bool SavePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                      std::string& error);
};

}  // namespace engine
