#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "backends/sdl/FontFace.hpp"
#include "backends/sdl/GlQuadBatch.hpp"
#include "engine/core/Math.hpp"

namespace engine {

/// A FontFace with its glyphs' distance fields in one texture atlas, baked on first use (ASCII
/// up front), so any size draws from the same atlas. Needs a current GL context for its life.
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
  const Glyph& Find(std::uint32_t codepoint);

  FontFace face_;
  GLuint texture_ = 0;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  bool full_ = false;
  std::unordered_map<std::uint32_t, Glyph> glyphs_;
};

}  // namespace engine
