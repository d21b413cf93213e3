#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Picture.hpp"

namespace engine {

/// A picture for UI images: 8-bit RGBA pixels, rows from the top of the picture down (as PNG
/// stores them). Loaded from PNG files through the asset database ("ui/panel.png") or made
/// from pixels drawn in code. Shared and never changed once made.
///
/// A picture from a PNG keeps only the file's bytes and decodes them when its pixels are asked
/// for (by the renderer, once, to upload them): the menu names pictures of every screen, and
/// decoding them all at load, and keeping them decoded beside their textures, cost start-up time
/// and memory.
class Sprite : public Picture {
 public:
  Sprite(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

  /// Checks PNG bytes without decoding them: the signature, an 8-bit or 16-bit header of a size
  /// that fits memory, every chunk whole with its CRC right, the image data present, the end
  /// chunk last. Throws std::runtime_error naming `name` when they are not a readable PNG.
  static std::shared_ptr<Sprite> FromPng(const std::string& name, std::vector<std::uint8_t> bytes);

  /// The asset path, or the name given by the code that made it.
  const std::string& Name() const { return name_; }
  /// Decoded afresh on each call for a picture from a PNG. Empty, with an error logged naming the
  /// picture, when checked bytes still fail to decode (a damaged compressed stream whose chunk
  /// CRCs were written over it).
  std::vector<std::uint8_t> Pixels() const override;

 private:
  Sprite(std::string name, int width, int height);

  std::string name_;
  std::vector<std::uint8_t> pixels_;  // made in code
  std::vector<std::uint8_t> png_;     // read from a file
};

}  // namespace engine
