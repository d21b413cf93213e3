#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// Pixels the renderer draws from: 8-bit RGBA, rows from the top of the picture down. It reads
/// them once, to upload them, and keeps what it made from them in `rendererData` for as long as
/// the picture lives. The UI's Sprite is one.
class Picture {
 public:
  Picture(int width, int height) : width_(width), height_(height) {}
  virtual ~Picture() = default;
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  /// width x height x 4 bytes, r g b a, top row first; empty when they cannot be had (the
  /// picture logs why).
  virtual std::vector<std::uint8_t> Pixels() const = 0;

  /// Free for the renderer to keep its texture in; nothing else touches it.
  mutable std::shared_ptr<void> rendererData;

 private:
  int width_, height_;
};

}  // namespace engine
