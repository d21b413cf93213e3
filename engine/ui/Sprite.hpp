#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A picture for UI images: 8-bit RGBA pixels, rows from the top of the picture down (as PNG
/// stores them). Loaded from PNG files through the asset database ("ui/panel.png") or made
/// from pixels drawn in code. Shared and never changed once made.
class Sprite {
 public:
  Sprite(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

  /// Decodes PNG bytes; throws std::runtime_error naming `name` when they are not a readable PNG.
  static std::shared_ptr<Sprite> FromPng(const std::string& name, const std::vector<std::uint8_t>& bytes);

  /// The asset path, or the name given by the code that made it.
  const std::string& Name() const { return name_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  /// width x height x 4 bytes, r g b a, top row first.
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

  /// Free for the renderer to keep its texture in; the UI never touches it.
  mutable std::shared_ptr<void> rendererData;

 private:
  std::string name_;
  int width_, height_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
