#include "tools/spritegen/PngFile.hpp"

#include <stdexcept>
#include <string>

// Private copies, so the tool never clashes with another stb build linked next to it.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace spritegen {

void SavePng(const std::filesystem::path& path, const PngImage& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
    throw std::invalid_argument(path.string() + ": pixels do not match " + std::to_string(image.width) +
                                " x " + std::to_string(image.height) + " RGBA");
  // Highest zlib level: the files are written once per build and read at every start.
  stbi_write_png_compression_level = 9;
  if (!stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.rgba.data(),
                      image.width * 4))
    throw std::runtime_error(path.string() + ": cannot write PNG");
}

PngImage LoadPng(const std::filesystem::path& path) {
  PngImage image;
  int channels = 0;
  stbi_uc* data = stbi_load(path.string().c_str(), &image.width, &image.height, &channels, 4);
  if (!data) throw std::runtime_error(path.string() + ": cannot read PNG: " + stbi_failure_reason());
  image.rgba.assign(
      data, data + static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
  stbi_image_free(data);
  return image;
}

}  // namespace spritegen
