// The font reader on real files: the game's own fonts, a small font made here, and damaged or
// hostile files in a font's place, each refused by name without reading past its end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "backends/gl/FontFace.hpp"
#include "tests/support/MinimalFont.hpp"
#include "tests/support/World.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

const fs::path kShipped = fs::path(GATEHOLD_GENERATED_ASSET_DIR) / "fonts" / "DejaVuSans.ttf";

Bytes Changed(Bytes font, const std::function<void(Bytes&)>& change) {
  change(font);
  return font;
}

test::FontTable TableOf(const Bytes& font, const std::string& tag) {
  for (const test::FontTable& t : test::FontTables(font))
    if (t.tag == tag) return t;
  ADD_FAILURE() << "no " << tag << " table";
  return {};
}

TEST(FontFace, TheGamesFontsAndASmallMadeFontAreReadAndBaked) {
  const fs::path made = fs::path(test::TempPath("fonts")) / "made.ttf";
  fs::create_directories(made.parent_path());
  Write(made, test::MinimalFont());
  for (const fs::path& path : {kShipped, kShipped.parent_path() / "DejaVuSans-Bold.ttf", made}) {
    SCOPED_TRACE(path.string());
    FontFace face;
    std::string error;
    ASSERT_TRUE(face.Load(path.string(), error)) << error;
    EXPECT_TRUE(face.HasGlyph('A'));
    EXPECT_GT(face.Measure("AB", 20), 0);
    const FontFace::GlyphBitmap a = face.BakeSdf('A', 48);
    EXPECT_GT(a.width, 2 * FontFace::kSdfPadding);
    EXPECT_GT(a.height, 2 * FontFace::kSdfPadding);
  }
  // The made font's composite glyph is its square moved 700 units right; its kerning pair holds.
  FontFace face;
  std::string error;
  ASSERT_TRUE(face.Load(made.string(), error)) << error;
  const FontFace::GlyphBitmap square = face.BakeSdf('A', 10), moved = face.BakeSdf('C', 10);
  EXPECT_EQ(moved.offsetX, square.offsetX + 7);
  EXPECT_EQ(moved.width, square.width);
  ASSERT_EQ(moved.pixels.size(), square.pixels.size());
  for (std::size_t i = 0; i < square.pixels.size(); ++i)
    ASSERT_NEAR(moved.pixels[i], square.pixels[i], 1) << "pixel " << i;  // rounding apart
  EXPECT_FLOAT_EQ(face.Advance('A', 'B', 1000), 650);
  EXPECT_FLOAT_EQ(face.Advance('A', 'C', 1000), 700);
}

// Every kind of file that is no font to read: each is refused with its name and what is wrong,
// and nothing is read past the end of what was given (the sanitizers would say so).
TEST(FontFace, ABadFontIsRefusedByNameWithoutACrash) {
  const fs::path dir = fs::path(test::TempPath("badfonts"));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const Bytes shipped = Read(kShipped), made = test::MinimalFont();
  ASSERT_GT(shipped.size(), 20000u);
  const test::FontTable glyf = TableOf(made, "glyf"), loca = TableOf(made, "loca"),
                        gpos = TableOf(made, "GPOS");
  const test::FontTable shippedCmap = TableOf(shipped, "cmap");
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* says;
  } rows[] = {
      {"empty", [](const fs::path& p) { Write(p, {}); }, "0 bytes, too short for a font"},
      {"cut in its header",
       [&](const fs::path& p) { Write(p, Bytes(shipped.begin(), shipped.begin() + 10)); },
       "too short for a font"},
      {"cut in its table directory",
       [&](const fs::path& p) { Write(p, Bytes(shipped.begin(), shipped.begin() + 100)); },
       "the table directory"},
      {"cut inside its character map",
       [&](const fs::path& p) {
         Write(p, Bytes(shipped.begin(), shipped.begin() + static_cast<long>(shippedCmap.offset + 100)));
       },
       "lies past the end of the file"},
      {"cut in half",
       [&](const fs::path& p) { Write(p, Bytes(shipped.begin(), shipped.begin() + shipped.size() / 2)); },
       "lies past the end of the file"},
      {"one byte short", [&](const fs::path& p) { Write(p, Bytes(shipped.begin(), shipped.end() - 1)); },
       "lies past the end of the file"},
      {"a table placed past the end",
       [&](const fs::path& p) {
         Write(p, Changed(made, [&](Bytes& f) {
                 test::Put(f, glyf.entry, static_cast<std::uint32_t>(f.size() + 64), 4);
               }));
       },
       "table 'glyf' at byte"},
      {"a table longer than the file",
       [&](const fs::path& p) {
         Write(p, Changed(made, [&](Bytes& f) { test::Put(f, glyf.entry + 4, 0x7FFFFFF0, 4); }));
       },
       "table 'glyf' at byte"},
      {"a glyph past the glyph table",
       [&](const fs::path& p) {
         Write(p, Changed(made, [&](Bytes& f) {
                 test::Put(f, loca.offset + 4 * 2, static_cast<std::uint32_t>(glyf.length + 400), 4);
               }));
       },
       "lies outside the glyph table"},
      {"a pair set past the positioning table",
       [&](const fs::path& p) {
         Write(p, Changed(made, [&](Bytes& f) { test::Put(f, gpos.offset + 32, 0xFFF0, 2); }));
       },
       "GPOS: a pair set runs past its end"},
      {"a glyph made of itself", [&](const fs::path& p) { Write(p, test::MinimalFont(3)); },
       "glyph 3 contains itself"},
      {"no glyph table",
       [&](const fs::path& p) { Write(p, Changed(made, [&](Bytes& f) { f[glyf.entry - 8] = 'x'; })); },
       "no 'glyf' table"},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "a folder, not a file to read"},
      {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "a pipe, not a file to read"},
      {"too large",
       [](const fs::path& p) {
         Write(p, {});
         fs::resize_file(p, FontFace::kMaxFileBytes + 1);
       },
       "over the limit of"},
  };
  int n = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const fs::path path = dir / ("font" + std::to_string(n++) + ".ttf");
    row.make(path);
    FontFace face;
    std::string error;
    EXPECT_FALSE(face.Load(path.string(), error));
    EXPECT_FALSE(face.Loaded());
    EXPECT_EQ(error.rfind(path.string() + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(row.says), std::string::npos) << error;
  }
}

// The shipped fonts are cut to a set of characters at build time; a character the game can show
// that the cut left out would be drawn as U+FFFD. Every character of every text in the game's data
// (scenes, prefabs, missions, documents) and in its code must have a glyph in both fonts.
TEST(FontFace, EveryCharacterTheGameCanShowHasAGlyphInTheCutFonts) {
  std::vector<FontFace> fonts(2);
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    std::string error;
    ASSERT_TRUE(fonts[i].Load(
        (kShipped.parent_path() / (i ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf")).string(), error))
        << error;
    EXPECT_TRUE(fonts[i].HasGlyph(0xFFFD)) << "the glyph drawn for a missing one";
  }
  const fs::path source = fs::path(GATEHOLD_ASSET_DIR).parent_path();
  std::size_t scanned = 0;
  for (const char* folder : {"assets", "game", "app"}) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source / folder)) {
      if (!entry.is_regular_file()) continue;
      const Bytes bytes = Read(entry.path());
      const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      ++scanned;
      int line = 1;
      for (std::size_t i = 0; i < text.size();) {
        const std::uint32_t cp = FontFace::NextCodepoint(text, i);
        if (cp == '\n') ++line;
        if (cp < 0x20 || cp == 0x7F) continue;
        for (std::size_t f = 0; f < fonts.size(); ++f) {
          EXPECT_TRUE(fonts[f].HasGlyph(cp))
              << "U+" << std::hex << std::uppercase << cp << std::dec << " at " << entry.path().string()
              << ":" << line << " has no glyph in " << (f ? "the bold font" : "the regular font");
        }
      }
    }
  }
  EXPECT_GT(scanned, 100u) << "the game's source folders under " << source;
}

// A font whose glyphs would take long to bake at the size asked is drawn blank at that size,
// and in full where it is small enough.
TEST(FontFace, AGlyphTooCostlyToBakeIsLeftBlank) {
  FontFace face;
  std::string error;
  ASSERT_TRUE(face.Load(kShipped.string(), error)) << error;
  EXPECT_GT(face.BakeSdf('W', 48).width, 0);
  const FontFace::GlyphBitmap huge = face.BakeSdf('W', 20000);
  EXPECT_EQ(huge.width, 0);
  EXPECT_TRUE(huge.pixels.empty());
}

}  // namespace
}  // namespace engine
