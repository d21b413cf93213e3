/*
 * Draws text from one atlas of distance fields that fills up as characters are needed. Load makes
 * the blank texture and starts baking ASCII bitmaps; AddLine walks a line, gets each glyph from
 * Find and queues a quad for it. Find takes in the finished ASCII bake on first need and bakes
 * other characters on the spot, while Place uploads a bitmap and remembers where it went. The
 * worker only makes bitmaps, so the GL calls stay on the caller's thread.
 */
#include "backends/gl/GlFont.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.hpp"

namespace engine {

GlFont::~GlFont() {
  if (texture_) glDeleteTextures(1, &texture_);
}

bool GlFont::Load(const std::string& path, std::string& error) {
  if (!face_.Load(path, error)) return false;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  const std::vector<std::uint8_t> empty(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, empty.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The face is only read while baking, so the worker and the UI's measuring may share it. A
  // build without threads bakes when a line first needs it.
  ascii_ = std::async(GATEHOLD_SINGLE_THREADED ? std::launch::deferred : std::launch::async, [this] {
    std::vector<FontFace::GlyphBitmap> baked;
    for (std::uint32_t cp = kFirstAscii; cp < kEndAscii; ++cp)
      baked.push_back(face_.BakeSdf(cp, kBakePixels));
    return baked;
  });
  return true;
}

const GlFont::Glyph& GlFont::Find(std::uint32_t cp) {
  // get() waits for the bake and leaves the future invalid, so this block runs once.
  if (ascii_.valid() && cp >= kFirstAscii && cp < kEndAscii) {
    std::vector<FontFace::GlyphBitmap> baked = ascii_.get();
    for (std::uint32_t c = kFirstAscii; c < kEndAscii; ++c) Place(c, baked[c - kFirstAscii]);
  }
  if (auto it = glyphs_.find(cp); it != glyphs_.end()) return it->second;
  // U+FFFD itself is exempt, which ends the recursion after one step even if the face lacks it.
  if (cp != 0xFFFD && cp > 32 && !face_.HasGlyph(cp)) return Find(0xFFFD);
  return Place(cp, face_.BakeSdf(cp, kBakePixels));
}

const GlFont::Glyph& GlFont::Place(std::uint32_t cp, const FontFace::GlyphBitmap& bmp) {
  // A glyph with no bitmap or no room is stored too, with `placed` false, so it is not baked
  // again.
  Glyph g{};
  if (bmp.width > 0 && bmp.height > 0) {
    // Shelf packing with a one-texel gutter so bilinear filtering never reads a neighbour.
    if (shelfX_ + bmp.width + 1 > kAtlasSize) {
      // With shelfX_ at 1000, a bitmap 30 wide needs 1031 of 1024 texels, so a new shelf starts
      // below the tallest glyph of this one.
      shelfY_ += shelfHeight_ + 1;
      shelfX_ = 0;
      shelfHeight_ = 0;
    }
    if (shelfY_ + bmp.height + 1 > kAtlasSize || bmp.width + 1 > kAtlasSize) {
      if (!full_) Log::Warning("font atlas full; further new characters are not drawn");
      full_ = true;
    } else {
      glBindTexture(GL_TEXTURE_2D, texture_);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexSubImage2D(GL_TEXTURE_2D, 0, shelfX_, shelfY_, bmp.width, bmp.height, GL_RED, GL_UNSIGNED_BYTE,
                      bmp.pixels.data());
      const float s = 1.0f / kAtlasSize;
      g.placed = true;
      g.x0 = static_cast<float>(bmp.offsetX);
      g.x1 = static_cast<float>(bmp.offsetX + bmp.width);
      // offsetY counts downwards: an offset of -30 with a height of 40 gives y1 = 30 and y0 = -10,
      // ten pixels below the baseline.
      g.y1 = static_cast<float>(-bmp.offsetY);
      g.y0 = g.y1 - static_cast<float>(bmp.height);
      // Bitmap rows run top first from the atlas row shelfY_, so the quad's top edge samples there.
      g.uv0 = {static_cast<float>(shelfX_) * s, static_cast<float>(shelfY_ + bmp.height) * s};
      g.uv1 = {static_cast<float>(shelfX_ + bmp.width) * s, static_cast<float>(shelfY_) * s};
      shelfX_ += bmp.width + 1;
      shelfHeight_ = std::max(shelfHeight_, bmp.height);
    }
  }
  return glyphs_.emplace(cp, g).first->second;
}

void GlFont::AddLine(GlQuadBatch& batch, std::string_view utf8, Vec2 pen, float em, Color color) {
  if (utf8.empty() || em <= 0) return;
  const float scale = em / kBakePixels;
  size_t i = 0;
  std::uint32_t cp = FontFace::NextCodepoint(utf8, i);
  while (cp) {
    // Advance takes the following character as well, with 0 at the end of the line; that 0 also
    // ends the loop, as would a NUL in the text.
    const std::uint32_t next = i < utf8.size() ? FontFace::NextCodepoint(utf8, i) : 0;
    const Glyph& g = Find(cp);
    if (g.placed) {
      batch.SetTexture(texture_);
      GlQuadBatch::Quad q;
      q.rect = {pen.x + g.x0 * scale, pen.y + g.y0 * scale, (g.x1 - g.x0) * scale, (g.y1 - g.y0) * scale};
      q.uv0 = g.uv0;
      q.uv1 = g.uv1;
      q.color = color;
      q.mode = GlQuadBatch::Mode::Text;
      // The shader turns baked distances into screen pixels with this, so edges stay about a pixel
      // soft: 0.5 for an em of 24.
      q.p0 = scale;
      batch.Add(q);
    }
    pen.x += face_.Advance(cp, next, em);
    cp = next;
  }
}

}  // namespace engine
