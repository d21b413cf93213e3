/*
 * Registers the loader for text assets, which reads a file, checks its bytes as UTF-8 sequences
 * and then removes carriage returns.
 */
#include "engine/scene/TextAsset.hpp"

#include <memory>
#include <stdexcept>
#include <string_view>

#include "engine/scene/AssetDatabase.hpp"

namespace engine {
namespace {

// Offset of the first byte that does not belong to well-formed UTF-8, or npos.
size_t FirstBadByte(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The leading byte gives the sequence length: 0xC3 >> 5 is 6, so two bytes. A stray
    // continuation byte such as 0xA9 matches no case and gives 0.
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // Also catches a sequence cut off by the end of the text, before the loop below reads past it.
    if (n == 0 || i + n > s.size()) return i;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return i;
    i += n;
  }
  return std::string_view::npos;
}

[[maybe_unused]] const bool textLoader = [] {
  AssetDatabase::RegisterLoader(typeid(TextAsset), [](AssetDatabase& db, const std::string& assetPath) {
    auto asset = std::make_shared<TextAsset>();
    asset->text = db.ReadText(assetPath);
    // Checked before any byte is removed, so that the offset counts from the text as read.
    if (const size_t bad = FirstBadByte(asset->text); bad != std::string_view::npos)
      throw std::runtime_error(assetPath + ": not UTF-8 text (byte " + std::to_string(bad) + ")");
    std::erase(asset->text, '\r');
    return std::static_pointer_cast<void>(asset);
  });
  return true;
}();

}  // namespace
}  // namespace engine
