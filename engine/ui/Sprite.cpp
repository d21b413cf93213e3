#include "engine/ui/Sprite.hpp"

#include <stb_image.h>

#include <array>
#include <cstring>
#include <stdexcept>

#include "engine/core/Log.hpp"
#include "engine/scene/AssetDatabase.hpp"

namespace engine {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// The largest side a GL ES 3.0 device is sure to take is far below this; a header claiming more
// is damaged or hostile, and decoding it would ask for gigabytes.
constexpr std::uint32_t kMaxSide = 16384;

// PNG stores its numbers with the high byte first; building the value by shifts gives the same
// result on any processor.
std::uint32_t Read32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

std::uint32_t Crc32(const std::uint8_t* p, size_t n) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      // One bit per step, lowest first, with the CRC-32 polynomial in its reflected form. The
      // table holds the result for each byte value and is built once, on first use.
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Walks the chunks: a cut or damaged file is refused at load, naming what is wrong, rather than
// failing later when the picture is first drawn. Returns the header's width and height.
std::array<std::uint32_t, 2> CheckPng(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
    throw std::runtime_error(name + ": not a PNG file");
  // Always throws, so the code after a failed check can rely on what was checked.
  const auto fail = [&name](const std::string& what) {
    throw std::runtime_error(name + ": cannot decode PNG: " + what);
  };
  std::array<std::uint32_t, 2> size{};
  bool header = false, data = false;
  for (size_t at = sizeof kSignature;;) {
    // A chunk takes 12 bytes besides its data: length, type and CRC, 4 each. at never passes the
    // end, because the length test below bounds each step, so the subtraction cannot wrap.
    if (bytes.size() - at < 12) fail("the file ends inside a chunk at byte " + std::to_string(at));
    const std::uint32_t length = Read32(&bytes[at]);
    if (length > bytes.size() - at - 12)
      fail("the chunk at byte " + std::to_string(at) + " runs past the end");
    const std::uint8_t* type = &bytes[at + 4];
    // The CRC covers the type and the data but not the length field, hence length + 4 bytes from
    // type.
    if (Crc32(type, length + 4) != Read32(type + 4 + length))
      fail("the chunk at byte " + std::to_string(at) + " is damaged (CRC mismatch)");
    const std::string kind(reinterpret_cast<const char*>(type), 4);
    if (!header) {
      // IHDR must come first and holds 13 bytes of data, the first eight being width and height.
      if (kind != "IHDR" || length < 13) fail("no header chunk first");
      size = {Read32(type + 4), Read32(type + 8)};
      if (size[0] == 0 || size[1] == 0 || size[0] > kMaxSide || size[1] > kMaxSide)
        fail(std::to_string(size[0]) + " x " + std::to_string(size[1]) + " pixels is outside 1 to " +
             std::to_string(kMaxSide) + " a side");
      header = true;
    }
    data = data || kind == "IDAT";
    at += 12 + length;
    // The only way out without an error; bytes after IEND are not looked at.
    if (kind == "IEND") break;
  }
  if (!data) fail("no image data");
  return size;
}

}  // namespace

Sprite::Sprite(std::string name, int width, int height) : Picture(width, height), name_(std::move(name)) {}

Sprite::Sprite(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : Sprite(std::move(name), width, height) {
  pixels_ = std::move(rgba);
  // The signs are tested before the casts, since a negative side would become a huge size_t. A 2 x
  // 3 sprite needs 24 bytes.
  if (width <= 0 || height <= 0 ||
      pixels_.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    throw std::invalid_argument(name_ + ": sprite pixels do not match " + std::to_string(width) + " x " +
                                std::to_string(height) + " RGBA");
}

std::shared_ptr<Sprite> Sprite::FromPng(const std::string& name, std::vector<std::uint8_t> bytes) {
  // stb_image takes the length as an int, so a larger file could not be passed on in Pixels.
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) throw std::runtime_error(name + ": PNG file too large");
  const auto [w, h] = CheckPng(name, bytes);
  std::shared_ptr<Sprite> sprite(new Sprite(name, static_cast<int>(w), static_cast<int>(h)));
  sprite->png_ = std::move(bytes);
  return sprite;
}

std::vector<std::uint8_t> Sprite::Pixels() const {
  if (png_.empty()) return pixels_;
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load_from_memory(png_.data(), static_cast<int>(png_.size()), &w, &h, &channels, 4);
  if (!data || w != Width() || h != Height()) {
    Log::Error(name_ +
               ": cannot decode PNG: " + (data ? "size differs from its header" : stbi_failure_reason()));
    stbi_image_free(data);
    return {};
  }
  std::vector<std::uint8_t> pixels(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  return pixels;
}

namespace {
// Its initializer registers the loader as a side effect at program start; the value itself is not
// used.
[[maybe_unused]] const bool spriteLoader = [] {
  AssetDatabase::RegisterLoader(typeid(Sprite), [](AssetDatabase& db, const std::string& assetPath) {
    // Read as data files are: a pipe or a device named as a picture must not stall the load.
    const std::string file = AssetDatabase::ReadFile(db.FullPath(assetPath), AssetDatabase::kMaxMediaBytes);
    // The cast drops the static type, but the shared_ptr still destroys the object as a Sprite.
    return std::static_pointer_cast<void>(
        Sprite::FromPng(assetPath, std::vector<std::uint8_t>(file.begin(), file.end())));
  });
  return true;
}();
}  // namespace

}  // namespace engine
