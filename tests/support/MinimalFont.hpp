#pragma once
// A small TrueType font made in memory, for tests that damage a font on purpose and as the fuzzer's
// seed: the tables the game's font reader needs and nothing else.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace test {

/// Where one table of a font lies in its file.
struct FontTable {
  std::string tag;
  std::size_t offset = 0, length = 0;
  /// The byte of the table directory that holds this table's offset (its length follows).
  std::size_t entry = 0;
};

/// The tables of a font file, in directory order.
inline std::vector<FontTable> FontTables(const std::vector<std::uint8_t>& font) {
  const auto u16 = [&](std::size_t at) { return static_cast<std::size_t>(font[at] << 8 | font[at + 1]); };
  const auto u32 = [&](std::size_t at) { return u16(at) << 16 | u16(at + 2); };
  std::vector<FontTable> tables;
  for (std::size_t i = 0; i < u16(4); ++i) {
    const std::size_t e = 12 + 16 * i;
    tables.push_back({std::string(font.begin() + e, font.begin() + e + 4), u32(e + 8), u32(e + 12), e + 8});
  }
  return tables;
}

/// Writes `value` big-endian at `at` (a field of 2 or 4 bytes).
inline void Put(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, int size) {
  for (int k = 0; k < size; ++k) bytes[at + k] = static_cast<std::uint8_t>(value >> (8 * (size - 1 - k)));
}

/// Glyphs: 0 blank, 1 a square (for "A"), 2 a triangle ("B"), 3 the square moved right, as a
/// composite ("C"); 1000 units per em, ascent 800, descent 200; "AB" kerned by -50 (pair
/// positioning and the old kerning table both).
/// `extraComponent` makes glyph 3 also contain glyph `*extraComponent`.
inline std::vector<std::uint8_t> MinimalFont(int extraComponent = -1) {
  using Bytes = std::vector<std::uint8_t>;
  const auto add = [](Bytes& b, std::uint32_t value, int size) {
    b.resize(b.size() + static_cast<std::size_t>(size));
    Put(b, b.size() - static_cast<std::size_t>(size), value, size);
  };
  // A simple glyph: one contour of on-curve points given as (x, y), coordinates as 16-bit deltas.
  const auto simple = [&](const std::vector<std::pair<int, int>>& points) {
    Bytes g;
    int x0 = 1 << 15, y0 = 1 << 15, x1 = -x0, y1 = -y0;
    for (auto [x, y] : points)
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    for (int v : {1, x0, y0, x1, y1, static_cast<int>(points.size()) - 1, 0})
      add(g, static_cast<std::uint16_t>(v), 2);
    for (std::size_t i = 0; i < points.size(); ++i) add(g, 1, 1);  // on the curve, 16-bit x and y
    int last = 0;
    for (auto [x, y] : points) add(g, static_cast<std::uint16_t>(x - last), 2), last = x;
    last = 0;
    for (auto [x, y] : points) add(g, static_cast<std::uint16_t>(y - last), 2), last = y;
    return g;
  };
  std::vector<Bytes> glyphs{
      {}, simple({{100, 0}, {100, 700}, {600, 700}, {600, 0}}), simple({{50, 0}, {350, 700}, {650, 0}})};
  Bytes composite;
  for (int v : {-1, 800, 0, 1300, 700}) add(composite, static_cast<std::uint16_t>(v), 2);
  const auto component = [&](int glyph, bool more) {
    add(composite, 0x0003 | (more ? 0x0020 : 0), 2);  // x and y offsets as 16-bit values
    add(composite, static_cast<std::uint32_t>(glyph), 2);
    add(composite, 700, 2);
    add(composite, 0, 2);
  };
  component(1, extraComponent >= 0);
  if (extraComponent >= 0) component(extraComponent, false);
  glyphs.push_back(composite);

  Bytes glyf, loca;
  for (const Bytes& g : glyphs) {
    add(loca, static_cast<std::uint32_t>(glyf.size()), 4);
    glyf.insert(glyf.end(), g.begin(), g.end());
    glyf.resize((glyf.size() + 3) & ~std::size_t{3});
  }
  add(loca, static_cast<std::uint32_t>(glyf.size()), 4);
  const std::uint16_t count = static_cast<std::uint16_t>(glyphs.size());

  Bytes head(54, 0);
  Put(head, 0, 0x00010000, 4);
  Put(head, 12, 0x5F0F3CF5, 4);  // the magic number
  Put(head, 18, 1000, 2);        // units per em
  Put(head, 36, 0, 2), Put(head, 38, static_cast<std::uint16_t>(-200), 2), Put(head, 40, 1300, 2),
      Put(head, 42, 800, 2);
  Put(head, 50, 1, 2);  // 32-bit glyph offsets
  Bytes hhea(36, 0);
  Put(hhea, 0, 0x00010000, 4);
  Put(hhea, 4, 800, 2), Put(hhea, 6, static_cast<std::uint16_t>(-200), 2), Put(hhea, 34, count, 2);
  Bytes hmtx;
  for (std::uint16_t g = 0; g < count; ++g) add(hmtx, g == 0 ? 500 : 700, 2), add(hmtx, 50, 2);
  Bytes maxp(6, 0);
  Put(maxp, 0, 0x00005000, 4);
  Put(maxp, 4, count, 2);
  // One Unicode map (Windows, BMP) of format 4: "A" to "C" on glyphs 1 to 3, then the closing segment.
  Bytes cmap;
  for (std::uint32_t v : {0u, 1u, 3u, 1u}) add(cmap, v, 2);
  add(cmap, 12, 4);
  for (std::uint32_t v : {4u, 32u, 0u, 4u, 4u, 1u, 0u}) add(cmap, v, 2);  // format, length, language, search
  for (std::uint32_t v :
       {0x43u, 0xFFFFu, 0u, 0x41u, 0xFFFFu, static_cast<std::uint32_t>(std::uint16_t(1 - 0x41)), 1u, 0u, 0u})
    add(cmap, v, 2);  // ends, pad, starts, deltas, range offsets
  // Pair positioning: one lookup of pair adjustments, "A" then "B" closer by 50 units; it takes
  // the place of the old kerning table below, which says the same.
  Bytes gpos;
  for (std::uint32_t v : {1u,
                          0u,
                          0u,
                          0u,
                          10u,
                          1u,
                          4u,
                          2u,
                          0u,
                          1u,
                          8u,
                          1u,
                          12u,
                          4u,
                          0u,
                          1u,
                          18u,
                          1u,
                          1u,
                          1u,
                          1u,
                          2u,
                          static_cast<std::uint32_t>(std::uint16_t(-50))})
    add(gpos, v, 2);  // header, lookup list, lookup, pair table, coverage, pair set
  Bytes kern;
  for (std::uint32_t v :
       {0u, 1u, 0u, 20u, 1u, 1u, 2u, 0u, 0u, 1u, 2u, static_cast<std::uint32_t>(std::uint16_t(-50))})
    add(kern, v, 2);

  const std::vector<std::pair<std::string, const Bytes*>> tables{
      {"GPOS", &gpos}, {"cmap", &cmap}, {"glyf", &glyf}, {"head", &head}, {"hhea", &hhea},
      {"hmtx", &hmtx}, {"kern", &kern}, {"loca", &loca}, {"maxp", &maxp}};
  Bytes font;
  add(font, 0x00010000, 4);
  for (std::uint32_t v : {static_cast<std::uint32_t>(tables.size()), 128u, 3u, 16u}) add(font, v, 2);
  std::size_t at = 12 + 16 * tables.size();
  for (const auto& [tag, bytes] : tables) {
    font.insert(font.end(), tag.begin(), tag.end());
    add(font, 0, 4);  // checksum: not read
    add(font, static_cast<std::uint32_t>(at), 4);
    add(font, static_cast<std::uint32_t>(bytes->size()), 4);
    at += (bytes->size() + 3) & ~std::size_t{3};
  }
  for (const auto& [tag, bytes] : tables) {
    font.insert(font.end(), bytes->begin(), bytes->end());
    font.resize((font.size() + 3) & ~std::size_t{3});
  }
  return font;
}

}  // namespace test
