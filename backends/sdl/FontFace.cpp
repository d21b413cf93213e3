/*
 * Reads a TrueType file through stb_truetype and answers questions about metrics, text width and
 * glyph distance fields. Load builds the state that the other members read; until it has succeeded
 * they return zero, false or an empty bitmap. Metrics stay in font units and become pixels through
 * emScale times the em size asked for, so one loaded font serves any size.
 */
#include "backends/sdl/FontFace.hpp"

#include <fstream>
#include <iterator>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {

struct FontFace::Impl {
  std::vector<unsigned char> data;  // stbtt reads from it for the font's lifetime
  stbtt_fontinfo info{};
  float ascent = 0, descent = 0, lineGap = 0;  // font units
  float emScale = 0;                           // pixels per font unit at a 1 px em
};

// These members are defined here because unique_ptr needs the complete Impl to destroy it, and the
// header only declares that type.
FontFace::FontFace() = default;
FontFace::~FontFace() = default;
FontFace::FontFace(FontFace&&) noexcept = default;
FontFace& FontFace::operator=(FontFace&&) noexcept = default;

bool FontFace::Load(const std::string& path, std::string& error) {
  // Built aside and moved into impl_ only at the end, so a failed load leaves a font loaded
  // earlier in place.
  auto impl = std::make_unique<Impl>();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open font file";
    return false;
  }
  impl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // An empty file takes the same error path as data without a font in it, and stb never reads from
  // an empty buffer.
  const int offset = impl->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
    error = path + ": not a TrueType font";
    return false;
  }
  int a = 0, d = 0, g = 0;
  stbtt_GetFontVMetrics(&impl->info, &a, &d, &g);
  impl->ascent = static_cast<float>(a);
  // stb gives the descent as a negative height below the baseline; it is kept as a positive
  // distance.
  impl->descent = static_cast<float>(-d);
  impl->lineGap = static_cast<float>(g);
  impl->emScale = stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);
  impl_ = std::move(impl);
  return true;
}

bool FontFace::Loaded() const { return impl_ != nullptr; }

float FontFace::Ascent(float em) const { return impl_ ? impl_->ascent * impl_->emScale * em : 0; }
float FontFace::Descent(float em) const { return impl_ ? impl_->descent * impl_->emScale * em : 0; }
float FontFace::LineHeight(float em) const {
  return impl_ ? (impl_->ascent + impl_->descent + impl_->lineGap) * impl_->emScale * em : 0;
}

float FontFace::Advance(std::uint32_t cp, std::uint32_t next, float em) const {
  if (!impl_) return 0;
  const int glyph = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp));
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &bearing);
  int kern = 0;
  // Kerning is in font units like the advance, so the two are added before scaling.
  if (next)
    kern = stbtt_GetGlyphKernAdvance(&impl_->info, glyph,
                                     stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(next)));
  return static_cast<float>(advance + kern) * impl_->emScale * em;
}

float FontFace::Measure(std::string_view utf8, float em) const {
  float width = 0;
  size_t i = 0;
  // Reads one code point ahead so that each advance includes the kerning with its successor: "AV"
  // is Advance(A, V) plus Advance(V, 0). A zero code point ends the text, even one inside the
  // string.
  std::uint32_t cp = i < utf8.size() ? NextCodepoint(utf8, i) : 0;
  while (cp) {
    const std::uint32_t next = i < utf8.size() ? NextCodepoint(utf8, i) : 0;
    width += Advance(cp, next, em);
    cp = next;
  }
  return width;
}

bool FontFace::HasGlyph(std::uint32_t cp) const {
  return impl_ && stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp)) != 0;
}

FontFace::GlyphBitmap FontFace::BakeSdf(std::uint32_t cp, float em) const {
  GlyphBitmap out;
  if (!impl_) return out;
  int w = 0, h = 0, x = 0, y = 0;
  // The value falls by 128/6 per pixel from 128 on the outline, so it reaches 0 just at the 6
  // pixel padding.
  unsigned char* sdf = stbtt_GetCodepointSDF(&impl_->info, impl_->emScale * em, static_cast<int>(cp),
                                             kSdfPadding, 128, kSdfSteps, &w, &h, &x, &y);
  if (!sdf) return out;
  out.width = w;
  out.height = h;
  out.offsetX = x;
  out.offsetY = y;
  out.pixels.assign(sdf, sdf + static_cast<size_t>(w) * static_cast<size_t>(h));
  stbtt_FreeSDF(sdf, nullptr);
  return out;
}

std::uint32_t FontFace::NextCodepoint(std::string_view s, size_t& i) {
  constexpr std::uint32_t kBad = 0xFFFD;
  const auto byte = [&](size_t k) { return static_cast<std::uint8_t>(s[k]); };
  // Reads without a check: callers must make sure that i is below the size.
  const std::uint8_t b0 = byte(i++);
  if (b0 < 0x80) return b0;
  int extra = 0;
  std::uint32_t cp = 0;
  if ((b0 & 0xE0) == 0xC0)
    extra = 1, cp = b0 & 0x1Fu;
  else if ((b0 & 0xF0) == 0xE0)
    extra = 2, cp = b0 & 0x0Fu;
  else if ((b0 & 0xF8) == 0xF0)
    extra = 3, cp = b0 & 0x07u;
  else
    return kBad;
  for (int k = 0; k < extra; ++k) {
    // A truncated sequence gives one replacement and leaves the next byte to be read afresh.
    if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return kBad;
    cp = (cp << 6) | (byte(i++) & 0x3Fu);
  }
  // Smallest value that needs each number of extra bytes. C0 80 decodes to 0, below the 0x80 for
  // one extra byte, so it reads as U+FFFD and not as a zero that would end the text.
  static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kBad;
  return cp;
}

}  // namespace engine
