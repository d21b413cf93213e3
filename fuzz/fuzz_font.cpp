// Feeds arbitrary bytes to the font reader: it must either refuse them, naming the font, or give a
// font whose metrics, measures and baked glyphs never read outside the bytes it was given.
#include <cstdlib>
#include <string>

#include "backends/gl/FontFace.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::FontFace face;
  std::string error;
  if (!face.LoadFromMemory({data, size}, "fuzz.ttf", error)) {
    if (error.rfind("fuzz.ttf: ", 0) != 0) std::abort();
    return 0;
  }
  if (face.LineHeight(20) != face.LineHeight(20)) std::abort();  // not a number
  face.Measure("AVA C\xC3\xA9\xF0\x9F\x98\x80", 20);
  for (const std::uint32_t cp : {0x41u, 0x43u, 0xFFFDu}) {
    const engine::FontFace::GlyphBitmap glyph = face.BakeSdf(cp, 32);
    if (glyph.pixels.size() != static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.height))
      std::abort();
  }
  return 0;
}
