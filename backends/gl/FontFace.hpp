#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One TrueType font read with stb_truetype: metrics, measuring and glyph distance fields. No
/// OpenGL; sizes are the em size in pixels (a font size of 20 makes the letter "M" box 20 px).
/// stb_truetype trusts every offset and count in the file, so the font's tables are checked
/// before it reads them: a damaged or hostile file is refused, never read past its end.
class FontFace {
 public:
  /// A glyph's signed distance field: 8-bit, 128 on the outline, rising inwards by
  /// kSdfSteps per pixel of the baked size; rows top first.
  struct GlyphBitmap {
    int width = 0, height = 0;
    /// Offset of the bitmap's top-left corner from the pen position on the baseline, in baked
    /// pixels, y down.
    int offsetX = 0, offsetY = 0;
    std::vector<std::uint8_t> pixels;
  };
  static constexpr int kSdfPadding = 6;
  static constexpr float kSdfSteps = 128.0f / kSdfPadding;
  /// Most points in one glyph with its components (what the format's 16-bit counts allow).
  static constexpr std::int64_t kMaxGlyphPoints = 65535;
  /// Most glyphs inside one another (a composite glyph made of composites ...).
  static constexpr int kMaxComponentDepth = 16;
  /// Most pixel-by-outline-point steps baking one distance field may take (about 75 ms on one
  /// desktop core): a glyph beyond it, at the size asked, is baked blank. The costliest glyph of
  /// the game's fonts at the atlas size (U+2603, the snowman) takes about 9 ms.
  static constexpr std::int64_t kMaxBakeSteps = std::int64_t{1} << 24;
  /// The largest font file read; the game's are under a megabyte.
  static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

  FontFace();
  ~FontFace();
  FontFace(FontFace&&) noexcept;
  FontFace& operator=(FontFace&&) noexcept;

  /// Reads a .ttf file (a regular file within kMaxFileBytes); false with `error` naming the file
  /// and what is wrong when it cannot be read or its tables do not hold together.
  bool Load(const std::string& path, std::string& error);
  /// As Load, from bytes in memory; `name` starts every error message.
  bool LoadFromMemory(std::span<const std::uint8_t> bytes, const std::string& name, std::string& error);
  bool Loaded() const;

  /// Distance from the baseline up to the top of the tallest glyphs, in pixels at `emPixels`.
  float Ascent(float emPixels) const;
  /// Distance from the baseline down to the lowest glyphs (positive), in pixels.
  float Descent(float emPixels) const;
  /// Baseline to baseline distance, in pixels.
  float LineHeight(float emPixels) const;
  /// Pen advance for `codepoint` followed by `next` (0 for none), kerning included, in pixels.
  float Advance(std::uint32_t codepoint, std::uint32_t next, float emPixels) const;
  /// Width of one line of UTF-8 text, in pixels ("\n" is not special here).
  float Measure(std::string_view utf8, float emPixels) const;
  /// Whether the font has a glyph for `codepoint`.
  bool HasGlyph(std::uint32_t codepoint) const;
  /// The distance field of `codepoint` baked at `emPixels`; empty (0 x 0) for blank glyphs.
  GlyphBitmap BakeSdf(std::uint32_t codepoint, float emPixels) const;

  /// Decodes the UTF-8 code point at `i` and moves `i` past it; bad bytes read as U+FFFD.
  static std::uint32_t NextCodepoint(std::string_view utf8, size_t& i);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
