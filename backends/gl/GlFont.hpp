#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <future>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backends/gl/FontFace.hpp"
#include "backends/gl/GlQuadBatch.hpp"
#include "engine/core/Math.hpp"

namespace engine {

/// A FontFace with its glyphs' distance fields in one texture atlas, so any size draws from the
/// same atlas. ASCII is baked on a worker thread from Load on (about a third of a millisecond a
/// glyph, some 60 ms for two weights, which would otherwise hold up the first frame) and placed
/// in the atlas when a line first needs it (baked then where there are no threads, as in the
/// browser); other glyphs are baked when first used.
/// Needs a current GL context for its life.
class GlFont {
 public:
  /// Em size the distance fields are baked at, in pixels.
  static constexpr float kBakePixels = 48;
  static constexpr int kAtlasSize = 1024;

  GlFont() = default;
  ~GlFont();
  GlFont(const GlFont&) = delete;
  GlFont& operator=(const GlFont&) = delete;

  /// Reads the font and makes its atlas; false with `error` naming the file.
  bool Load(const std::string& path, std::string& error);
  const FontFace& Face() const { return face_; }
  /// Adds the quads of one line of UTF-8 text whose baseline starts at `pen` (pixels, y up).
  void AddLine(GlQuadBatch& batch, std::string_view utf8, Vec2 pen, float emPixels, Color color);

 private:
  struct Glyph {
    bool placed = false;   // false: blank (space) or no room left in the atlas
    float x0, y0, x1, y1;  // quad corners from the pen, baked pixels, y up
    Vec2 uv0, uv1;         // at the bottom-left and top-right corners
  };
  static constexpr std::uint32_t kFirstAscii = 32, kEndAscii = 127;
  const Glyph& Find(std::uint32_t codepoint);
  const Glyph& Place(std::uint32_t codepoint, const FontFace::GlyphBitmap& bitmap);

  FontFace face_;
  GLuint texture_ = 0;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  bool full_ = false;
  std::unordered_map<std::uint32_t, Glyph> glyphs_;
  std::future<std::vector<FontFace::GlyphBitmap>> ascii_;  // after face_: joined before it goes
};

}  // namespace engine
