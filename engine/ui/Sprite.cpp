#include "engine/ui/Sprite.hpp"

#include <stb_image.h>

#include <cstring>
#include <stdexcept>

#include "engine/scene/AssetDatabase.hpp"

namespace engine {

Sprite::Sprite(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(rgba)) {
  if (width <= 0 || height <= 0 ||
      pixels_.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    throw std::invalid_argument(name_ + ": sprite pixels do not match " + std::to_string(width) + " x " +
                                std::to_string(height) + " RGBA");
}

std::shared_ptr<Sprite> Sprite::FromPng(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
    throw std::runtime_error(name + ": not a PNG file");
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) throw std::runtime_error(name + ": PNG file too large");
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) throw std::runtime_error(name + ": cannot decode PNG: " + stbi_failure_reason());
  std::vector<std::uint8_t> pixels(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  return std::make_shared<Sprite>(name, w, h, std::move(pixels));
}

namespace {
[[maybe_unused]] const bool spriteLoader = [] {
  AssetDatabase::RegisterLoader(typeid(Sprite), [](AssetDatabase& db, const std::string& assetPath) {
    // Read as data files are: a pipe or a device named as a picture must not stall the load.
    const std::string file = AssetDatabase::ReadFile(db.FullPath(assetPath), AssetDatabase::kMaxMediaBytes);
    const std::vector<std::uint8_t> bytes(file.begin(), file.end());
    return std::static_pointer_cast<void>(Sprite::FromPng(assetPath, bytes));
  });
  return true;
}();
}  // namespace

}  // namespace engine
