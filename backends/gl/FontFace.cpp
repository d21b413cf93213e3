#include "backends/gl/FontFace.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string_view>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {
namespace {

[[noreturn]] void Bad(const std::string& what) { throw std::runtime_error(what); }

// The whole of a font file. Opened without blocking and refused unless a plain file, so a pipe or
// a device named as a font cannot stall start-up; refused over kMaxFileBytes.
std::vector<std::uint8_t> ReadFontFile(const std::string& path) {
  const struct File {
    int fd;
    ~File() {
      if (fd >= 0) ::close(fd);
    }
  } file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  const auto fail = [&path](const std::string& what) {
    Bad(path + ": " + what + " (" + std::strerror(errno) + ")");
  };
  if (file.fd < 0) fail("cannot open file");
  struct stat st {};
  if (::fstat(file.fd, &st) != 0) fail("cannot read file");
  if (!S_ISREG(st.st_mode))
    Bad(path + ": " +
        (S_ISDIR(st.st_mode)    ? "a folder"
         : S_ISFIFO(st.st_mode) ? "a pipe"
                                : "not a plain file") +
        ", not a file to read");
  const auto size = static_cast<std::size_t>(st.st_size);
  if (size > FontFace::kMaxFileBytes)
    Bad(path + ": " + std::to_string(size) + " bytes, over the limit of " +
        std::to_string(FontFace::kMaxFileBytes) + " bytes");
  // What is there when read: a file cut meanwhile is then refused as a cut font.
  std::vector<std::uint8_t> bytes(size);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(file.fd, bytes.data() + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail("cannot read file");
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

// One table of the font (or the whole file); every read is checked against its end.
struct Bytes {
  std::span<const std::uint8_t> data;
  std::string_view name;

  void Need(std::uint64_t end, std::string_view what) const {
    if (end > data.size())
      Bad(std::string(name) + ": " + std::string(what) + " runs past its end (" + std::to_string(end) +
          " of " + std::to_string(data.size()) + " bytes)");
  }
  std::uint16_t U16(std::uint64_t at, std::string_view what) const {
    Need(at + 2, what);
    return static_cast<std::uint16_t>(data[at] << 8 | data[at + 1]);
  }
  std::int16_t S16(std::uint64_t at, std::string_view what) const {
    return static_cast<std::int16_t>(U16(at, what));
  }
  std::uint32_t U32(std::uint64_t at, std::string_view what) const {
    Need(at + 4, what);
    return static_cast<std::uint32_t>(data[at]) << 24 | static_cast<std::uint32_t>(data[at + 1]) << 16 |
           static_cast<std::uint32_t>(data[at + 2]) << 8 | data[at + 3];
  }
  // The bytes from `at` to the end.
  Bytes From(std::uint64_t at, std::string_view what) const {
    Need(at, what);
    return {data.subspan(at), name};
  }
};

// What stb_truetype reads of a TrueType font, checked in the order and the way it reads it, so
// that every read it makes later lies inside the table it belongs to.
class FontCheck {
 public:
  explicit FontCheck(std::span<const std::uint8_t> file) : file_{file, "the file"} {}

  void Run() {
    if (file_.data.size() < 12) Bad(std::to_string(file_.data.size()) + " bytes, too short for a font");
    const std::uint32_t version = file_.U32(0, "the header");
    if (version == 0x4F54544F) Bad("PostScript (CFF) outlines; only TrueType outlines are read");
    if (version != 0x00010000 && version != 0x74727565) Bad("not a TrueType font");
    const std::uint16_t count = file_.U16(4, "the header");
    file_.Need(12 + 16 * std::uint64_t{count}, "the table directory");
    for (std::uint16_t i = 0; i < count; ++i) {
      const std::uint64_t entry = 12 + 16 * std::uint64_t{i};
      const std::uint64_t offset = file_.U32(entry + 8, "the table directory");
      const std::uint64_t length = file_.U32(entry + 12, "the table directory");
      if (offset + length > file_.data.size())
        Bad("table '" + Tag(entry) + "' at byte " + std::to_string(offset) + " of " + std::to_string(length) +
            " bytes lies past the end of the file (" + std::to_string(file_.data.size()) + " bytes)");
    }
    const Bytes head = Required("head"), hhea = Required("hhea"), maxp = Required("maxp");
    const Bytes cmap = Required("cmap"), hmtx = Required("hmtx"), loca = Required("loca");
    const Bytes glyf = Required("glyf");
    const std::uint16_t unitsPerEm = head.U16(18, "units per em");
    if (unitsPerEm < 16 || unitsPerEm > 16384)
      Bad("head: " + std::to_string(unitsPerEm) + " units per em, outside 16 to 16384");
    const std::uint16_t locaFormat = head.U16(50, "the glyph index format");
    if (locaFormat > 1) Bad("head: glyph index format " + std::to_string(locaFormat) + ", not 0 or 1");
    glyphs_ = maxp.U16(4, "the glyph count");
    if (glyphs_ == 0) Bad("maxp: no glyphs");
    const std::uint16_t metrics = hhea.U16(34, "the metrics count");
    if (metrics == 0 || metrics > glyphs_)
      Bad("hhea: " + std::to_string(metrics) + " metrics for " + std::to_string(glyphs_) + " glyphs");
    hmtx.Need(4 * std::uint64_t{metrics} + 2 * std::uint64_t{glyphs_ - metrics}, "the glyph metrics");
    CheckGlyphs(loca, glyf, locaFormat);
    CheckCharacterMap(cmap);
    // Kerning: stb_truetype reads the positioning table where there is one, else the kerning table.
    if (const std::optional<Bytes> gpos = Find("GPOS")) {
      CheckPositioning(*gpos);
    } else if (const std::optional<Bytes> kern = Find("kern")) {
      CheckKerning(*kern);
    }
  }

 private:
  std::string Tag(std::uint64_t entry) const {
    std::string tag;
    for (int k = 0; k < 4; ++k) {
      const char c = static_cast<char>(file_.data[entry + k]);
      tag += c >= 0x20 && c < 0x7F ? c : '?';
    }
    return tag;
  }

  // The first table named `tag`, as stb_truetype finds it (offset 0 reads as no table).
  std::optional<Bytes> Find(std::string_view tag) const {
    const std::uint16_t count = file_.U16(4, "the header");
    for (std::uint16_t i = 0; i < count; ++i) {
      const std::uint64_t entry = 12 + 16 * std::uint64_t{i};
      if (std::string_view(reinterpret_cast<const char*>(&file_.data[entry]), 4) != tag) continue;
      const std::uint32_t offset = file_.U32(entry + 8, "the table directory");
      if (offset == 0) return std::nullopt;
      return Bytes{file_.data.subspan(offset, file_.U32(entry + 12, "the table directory")), tag};
    }
    return std::nullopt;
  }
  Bytes Required(std::string_view tag) const {
    if (std::optional<Bytes> t = Find(tag)) return *t;
    Bad("no '" + std::string(tag) + "' table");
  }

  // Every glyph lies within the glyph table, and what the outline reader walks through lies
  // within its glyph; composites neither contain themselves nor grow past kMaxGlyphPoints.
  void CheckGlyphs(const Bytes& loca, const Bytes& glyf, std::uint16_t locaFormat) {
    const std::uint64_t step = locaFormat == 0 ? 2 : 4;
    loca.Need(step * (std::uint64_t{glyphs_} + 1), "the glyph offsets");
    const auto at = [&](std::uint64_t g) -> std::uint64_t {
      return locaFormat == 0 ? std::uint64_t{loca.U16(2 * g, "")} * 2 : loca.U32(4 * g, "");
    };
    glyphData_.resize(glyphs_);
    for (std::uint32_t g = 0; g < glyphs_; ++g) {
      const std::uint64_t begin = at(g), end = at(g + 1);
      if (begin > end || end > glyf.data.size())
        Bad("loca: glyph " + std::to_string(g) + " at bytes " + std::to_string(begin) + " to " +
            std::to_string(end) + " lies outside the glyph table (" + std::to_string(glyf.data.size()) +
            " bytes)");
      glyphData_[g] = {glyf.data.subspan(begin, end - begin), "glyph " + std::to_string(g)};
    }
    counts_.assign(glyphs_, {});
    for (std::uint32_t g = 0; g < glyphs_; ++g) Measure(g, 0);
  }

  // The points of glyph `g` with its components', how deep its components nest and where its
  // points lie once placed, checking the glyph on the way; `level` is how deep inside other
  // glyphs it is reached.
  struct Count {
    std::int64_t points = -1;  // -1: not yet counted, -2: being counted
    int depth = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bounds of the points (none: x0 > x1)
    void Add(float x, float y) {
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  };
  static constexpr float kNoPoint = 1e9f;

  Count Measure(std::uint32_t g, int level) {
    if (g >= glyphs_) return {0, 0, kNoPoint, kNoPoint, -kNoPoint, -kNoPoint};  // drawn as nothing
    const std::string& name = glyphData_[g].name;
    if (counts_[g].points >= 0) return counts_[g];
    if (counts_[g].points == -2) Bad(name + " contains itself");
    if (level > FontFace::kMaxComponentDepth)
      Bad(name + " is nested more than " + std::to_string(FontFace::kMaxComponentDepth) +
          " deep in composite glyphs");
    counts_[g].points = -2;
    const Bytes glyph{glyphData_[g].bytes, name};
    Count count{0, 0, kNoPoint, kNoPoint, -kNoPoint, -kNoPoint};
    if (!glyph.data.empty()) {
      const std::int16_t contours = glyph.S16(0, "the glyph header");
      if (glyph.S16(2, "the glyph box") > glyph.S16(6, "the glyph box") ||
          glyph.S16(4, "the glyph box") > glyph.S16(8, "the glyph box"))
        Bad(name + ": its box ends before it begins");
      if (contours >= 0)
        SimpleCount(glyph, contours, count);
      else
        CompositeCount(glyph, level, count);
    }
    if (count.points > FontFace::kMaxGlyphPoints)
      Bad(name + ": " + std::to_string(count.points) + " points with its parts, more than " +
          std::to_string(FontFace::kMaxGlyphPoints));
    if (count.depth > FontFace::kMaxComponentDepth)
      Bad(name + ": its parts nest more than " + std::to_string(FontFace::kMaxComponentDepth) + " deep");
    counts_[g] = count;
    return count;
  }

  // Reads a glyph's bytes one at a time from `at`, each read checked against its end.
  struct Cursor {
    const Bytes& glyph;
    std::uint64_t at;
    std::uint8_t Next(std::string_view what) {
      glyph.Need(at + 1, what);
      return glyph.data[at++];
    }
  };

  static void SimpleCount(const Bytes& glyph, std::int16_t contours, Count& count) {
    if (contours == 0) return;
    std::int32_t last = -1;
    for (std::int16_t c = 0; c < contours; ++c) {
      const std::int32_t endPoint = glyph.U16(10 + 2 * c, "the contour ends");
      if (endPoint <= last) Bad(std::string(glyph.name) + ": contour ends out of order");
      last = endPoint;
    }
    const std::uint64_t instructions = glyph.U16(10 + 2 * std::uint64_t(contours), "the instruction length");
    const std::uint32_t points = static_cast<std::uint32_t>(last) + 1;
    Cursor cursor{glyph, 12 + 2 * std::uint64_t(contours) + instructions};
    const std::vector<std::uint8_t> flags = PointFlags(cursor, points);
    AddPoints(cursor, flags, count);
    // A contour that starts off the curve is closed through its next point, which must exist.
    std::uint32_t first = 0;
    for (std::int16_t c = 0; c < contours; ++c) {
      if (!(flags[first] & 1) && first + 1 >= points)
        Bad(std::string(glyph.name) + ": its last contour is one point off the curve");
      first = glyph.U16(10 + 2 * c, "the contour ends") + 1u;
    }
    count.points = points;
  }

  // Flags, each repeated as its repeat count says.
  static std::vector<std::uint8_t> PointFlags(Cursor& cursor, std::uint32_t points) {
    std::vector<std::uint8_t> flags(points);
    for (std::uint32_t i = 0; i < points;) {
      const std::uint8_t flag = cursor.Next("the point flags");
      std::uint32_t times = (flag & 8) ? 1u + cursor.Next("the point flags") : 1u;
      for (; times > 0 && i < points; --times) flags[i++] = flag;
    }
    return flags;
  }

  // The x and then the y coordinates the flags size. Coordinates are deltas: a byte with the sign
  // in the flags, a 16-bit value, or none.
  static void AddPoints(Cursor& cursor, const std::vector<std::uint8_t>& flags, Count& count) {
    std::vector<std::int16_t> xs(flags.size());
    for (const int axis : {0, 1}) {
      const std::uint8_t shortBit = axis == 0 ? 2 : 4, sameBit = axis == 0 ? 16 : 32;
      std::int32_t v = 0;
      for (std::size_t i = 0; i < flags.size(); ++i) {
        if (flags[i] & shortBit) {
          const std::int32_t d = cursor.Next("the point coordinates");
          v += (flags[i] & sameBit) ? d : -d;
        } else if (!(flags[i] & sameBit)) {
          const std::uint8_t hi = cursor.Next("the point coordinates");
          v += static_cast<std::int16_t>(hi << 8 | cursor.Next("the point coordinates"));
        }
        const auto stored = static_cast<std::int16_t>(v);  // as the outline reader keeps it
        if (axis == 0)
          xs[i] = stored;
        else
          count.Add(xs[i], stored);
      }
    }
  }

  void CompositeCount(const Bytes& glyph, int level, Count& count) {
    std::uint64_t at = 10;
    for (bool more = true; more && count.points <= FontFace::kMaxGlyphPoints;) {
      const std::uint16_t flags = glyph.U16(at, "a component"), part = glyph.U16(at + 2, "a component");
      if (!(flags & 2)) Bad(std::string(glyph.name) + ": a component placed by matching points");
      at += 4;
      const Placement mtx = ReadPlacement(glyph, flags, at);
      const Count inner = Measure(part, level + 1);
      count.points += inner.points;
      count.depth = std::max(count.depth, inner.depth + 1);
      more = flags & 0x20;
      if (inner.x0 <= inner.x1) AddPlacedPart(glyph, mtx, inner, count);  // else it has no points
    }
  }

  // A component's offset and then its scale (2x2, row by row), as the outline reader reads them.
  using Placement = std::array<float, 6>;
  static Placement ReadPlacement(const Bytes& glyph, std::uint16_t flags, std::uint64_t& at) {
    Placement mtx = {1, 0, 0, 1, 0, 0};
    const auto s16 = [&] {
      const std::int16_t v = glyph.S16(at, "a component");
      at += 2;
      return v;
    };
    if (flags & 1) {
      mtx[4] = s16(), mtx[5] = s16();
    } else {
      glyph.Need(at + 2, "a component");
      mtx[4] = static_cast<std::int8_t>(glyph.data[at]),
      mtx[5] = static_cast<std::int8_t>(glyph.data[at + 1]);
      at += 2;
    }
    if (flags & 8) {
      mtx[0] = mtx[3] = s16() / 16384.0f;
    } else if (flags & 0x40) {
      mtx[0] = s16() / 16384.0f, mtx[3] = s16() / 16384.0f;
    } else if (flags & 0x80) {
      for (const int k : {0, 1, 2, 3}) mtx[k] = s16() / 16384.0f;
    }
    return mtx;
  }

  // Each part is placed as the outline reader places it (offset, then scale, then scaled once
  // more by each column's length); its corners must stay within the 16-bit coordinates it keeps.
  static void AddPlacedPart(const Bytes& glyph, const Placement& mtx, const Count& inner, Count& count) {
    const float m = std::sqrt(mtx[0] * mtx[0] + mtx[1] * mtx[1]),
                n = std::sqrt(mtx[2] * mtx[2] + mtx[3] * mtx[3]);
    for (const float x : {inner.x0, inner.x1})
      for (const float y : {inner.y0, inner.y1}) {
        const float px = m * (mtx[0] * x + mtx[2] * y + mtx[4]), py = n * (mtx[1] * x + mtx[3] * y + mtx[5]);
        if (!(std::abs(px) < 32767 && std::abs(py) < 32767))
          Bad(std::string(glyph.name) + ": a part placed outside the coordinates a glyph can hold");
        count.Add(std::trunc(px), std::trunc(py));
      }
  }

  // The character map stb_truetype picks (the last Unicode one) and what its lookup reads.
  void CheckCharacterMap(const Bytes& cmap) const {
    const std::uint16_t count = cmap.U16(2, "the encoding count");
    cmap.Need(4 + 8 * std::uint64_t{count}, "the encoding records");
    std::optional<std::uint32_t> chosen;
    for (std::uint16_t i = 0; i < count; ++i) {
      const std::uint64_t record = 4 + 8 * std::uint64_t{i};
      const std::uint16_t platform = cmap.U16(record, ""), encoding = cmap.U16(record + 2, "");
      if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
        chosen = cmap.U32(record + 4, "");
    }
    if (!chosen) Bad("cmap: no Unicode character map");
    const Bytes map{cmap.From(*chosen, "the character map").data, "cmap"};
    const std::uint16_t format = map.U16(0, "the character map");
    if (format == 0) {
      const std::uint16_t length = map.U16(2, "the character map");
      if (length > 6) map.Need(length, "the character map");
    } else if (format == 6) {
      map.Need(10 + 2 * std::uint64_t{map.U16(8, "the character map")}, "the character map");
    } else if (format == 4) {
      CheckSegments(map);
    } else if (format == 12 || format == 13) {
      map.Need(16 + 12 * std::uint64_t{map.U32(12, "the character map")}, "the character groups");
    } else {
      Bad("cmap: character map format " + std::to_string(format) + " is not read");
    }
  }

  // Format 4: the binary search walks the segment ends as the header's search fields say, so they
  // must be the ones the segment count gives; each segment's glyph list lies within the map.
  static void CheckSegments(const Bytes& map) {
    const std::uint32_t segments = map.U16(6, "the segment count") / 2u;
    if (segments == 0) Bad("cmap: a character map of no segments");
    map.Need(16 + 8 * std::uint64_t{segments}, "the segments");
    std::uint32_t range = 1, selector = 0;
    while (range * 2 <= segments) range *= 2, ++selector;
    if (map.U16(8, "") / 2u != range || map.U16(10, "") != selector ||
        map.U16(12, "") / 2u != segments - range)
      Bad("cmap: search fields that do not match " + std::to_string(segments) + " segments");
    for (std::uint32_t s = 0; s < segments; ++s) {
      const std::uint64_t end = map.U16(14 + 2 * s, ""), start = map.U16(16 + 2 * segments + 2 * s, "");
      const std::uint64_t rangeAt = 16 + 6 * std::uint64_t{segments} + 2 * s;
      const std::uint16_t offset = map.U16(rangeAt, "");
      if (offset != 0 && start <= end)
        map.Need(rangeAt + offset + 2 * (end - start) + 2, "a segment's glyphs");
    }
  }

  // Pair kerning from the positioning table: lookups of type 2, their coverage, pair sets and
  // class tables, each as the reader reaches it.
  void CheckPositioning(const Bytes& gpos) const {
    if (gpos.U16(0, "the version") != 1 || gpos.U16(2, "the version") != 0) return;  // not read
    const Bytes list = gpos.From(gpos.U16(8, "the lookup list"), "the lookup list");
    const std::uint16_t lookups = list.U16(0, "the lookup list");
    for (std::uint16_t i = 0; i < lookups; ++i) {
      const Bytes lookup = list.From(list.U16(2 + 2 * i, "the lookup list"), "a lookup");
      const std::uint16_t type = lookup.U16(0, "a lookup"), subtables = lookup.U16(4, "a lookup");
      if (type != 2) continue;
      for (std::uint16_t k = 0; k < subtables; ++k)
        CheckPairTable(lookup.From(lookup.U16(6 + 2 * k, "a lookup"), "a pair table"));
    }
  }

  static void CheckPairTable(const Bytes& table) {
    const std::uint16_t format = table.U16(0, "a pair table");
    const std::int64_t covered = Coverage(table.From(table.U16(2, "a pair table"), "a coverage table"));
    if (covered == 0 || (format != 1 && format != 2)) return;
    if (table.U16(4, "a pair table") != 4 || table.U16(6, "a pair table") != 0) return;
    if (format == 1) {
      // Each covered glyph's pair set is found, and its size read, before its index is checked.
      const std::uint16_t sets = table.U16(8, "a pair table");
      for (std::int64_t c = 0; c < covered; ++c) {
        const Bytes set = table.From(table.U16(10 + 2 * c, "the pair sets"), "a pair set");
        const std::uint16_t pairs = set.U16(0, "a pair set");
        if (c < sets) set.Need(2 + 4 * std::uint64_t{pairs}, "a pair set");
      }
      return;
    }
    ClassDef(table.From(table.U16(8, "a pair table"), "a class table"));
    ClassDef(table.From(table.U16(10, "a pair table"), "a class table"));
    table.Need(16 + 2 * std::uint64_t{table.U16(12, "a pair table")} * table.U16(14, "a pair table"),
               "the class pairs");
  }

  // How many coverage indexes a coverage table can give (0 for a format that is not read).
  static std::int64_t Coverage(const Bytes& coverage) {
    const std::uint16_t format = coverage.U16(0, "a coverage table"),
                        count = coverage.U16(2, "a coverage table");
    if (format == 1) {
      coverage.Need(4 + 2 * std::uint64_t{count}, "a coverage table");
      return count;
    }
    if (format != 2) return 0;
    coverage.Need(4 + 6 * std::uint64_t{count}, "a coverage table");
    std::int64_t most = 0;
    for (std::uint16_t r = 0; r < count; ++r) {
      const std::int64_t start = coverage.U16(4 + 6 * r, ""), end = coverage.U16(6 + 6 * r, "");
      if (start <= end) most = std::max(most, coverage.U16(8 + 6 * r, "") + (end - start) + 1);
    }
    return most;
  }

  static void ClassDef(const Bytes& classes) {
    const std::uint16_t format = classes.U16(0, "a class table");
    if (format == 1) classes.Need(6 + 2 * std::uint64_t{classes.U16(4, "a class table")}, "a class table");
    if (format == 2) classes.Need(4 + 6 * std::uint64_t{classes.U16(2, "a class table")}, "a class table");
  }

  // The old kerning table: its first subtable's pairs, when it is a horizontal one.
  static void CheckKerning(const Bytes& kern) {
    if (kern.U16(2, "the table count") < 1 || kern.U16(8, "the first subtable") != 1) return;
    kern.Need(18 + 6 * std::uint64_t{kern.U16(10, "the pair count")}, "the kerning pairs");
  }

  struct Glyph {
    std::span<const std::uint8_t> bytes;
    std::string name;
  };
  Bytes file_;
  std::uint32_t glyphs_ = 0;
  std::vector<Glyph> glyphData_;
  std::vector<Count> counts_;
};

}  // namespace

struct FontFace::Impl {
  std::vector<unsigned char> data;  // stbtt reads from it for the font's lifetime
  stbtt_fontinfo info{};
  float ascent = 0, descent = 0, lineGap = 0;  // font units
  float emScale = 0;                           // pixels per font unit at a 1 px em

  // The glyph of `cp`; 0 (the missing glyph) for one the character map names past the glyph count.
  int Glyph(std::uint32_t cp) const {
    const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    return glyph < info.numGlyphs ? glyph : 0;
  }
};

FontFace::FontFace() = default;
FontFace::~FontFace() = default;
FontFace::FontFace(FontFace&&) noexcept = default;
FontFace& FontFace::operator=(FontFace&&) noexcept = default;

bool FontFace::Load(const std::string& path, std::string& error) {
  std::vector<std::uint8_t> file;
  try {
    file = ReadFontFile(path);
  } catch (const std::runtime_error& e) {
    error = e.what();
    return false;
  }
  return LoadFromMemory(file, path, error);
}

bool FontFace::LoadFromMemory(std::span<const std::uint8_t> bytes, const std::string& name,
                              std::string& error) {
  try {
    FontCheck(bytes).Run();
  } catch (const std::runtime_error& e) {
    error = name + ": not a font that can be read: " + e.what();
    return false;
  }
  auto impl = std::make_unique<Impl>();
  impl->data.assign(bytes.begin(), bytes.end());
  if (!stbtt_InitFont(&impl->info, impl->data.data(), 0)) {
    error = name + ": not a TrueType font";
    return false;
  }
  int a = 0, d = 0, g = 0;
  stbtt_GetFontVMetrics(&impl->info, &a, &d, &g);
  impl->ascent = static_cast<float>(a);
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
  const int glyph = impl_->Glyph(cp);
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &bearing);
  int kern = 0;
  if (next) kern = stbtt_GetGlyphKernAdvance(&impl_->info, glyph, impl_->Glyph(next));
  return static_cast<float>(advance + kern) * impl_->emScale * em;
}

float FontFace::Measure(std::string_view utf8, float em) const {
  float width = 0;
  size_t i = 0;
  std::uint32_t cp = i < utf8.size() ? NextCodepoint(utf8, i) : 0;
  while (cp) {
    const std::uint32_t next = i < utf8.size() ? NextCodepoint(utf8, i) : 0;
    width += Advance(cp, next, em);
    cp = next;
  }
  return width;
}

bool FontFace::HasGlyph(std::uint32_t cp) const { return impl_ && impl_->Glyph(cp) != 0; }

FontFace::GlyphBitmap FontFace::BakeSdf(std::uint32_t cp, float em) const {
  GlyphBitmap out;
  if (!impl_) return out;
  const int glyph = impl_->Glyph(cp);
  const float scale = impl_->emScale * em;
  // Baking visits every pixel for every outline point: a glyph too large or too detailed for
  // its size is left blank rather than holding up the game.
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
  stbtt_vertex* shape = nullptr;
  const std::int64_t points = stbtt_GetGlyphShape(&impl_->info, glyph, &shape);
  stbtt_FreeShape(&impl_->info, shape);
  const std::int64_t pixels =
      (std::int64_t{x1} - x0 + 2 * kSdfPadding) * (std::int64_t{y1} - y0 + 2 * kSdfPadding);
  if (pixels * std::max<std::int64_t>(points, 1) > kMaxBakeSteps) return out;
  int w = 0, h = 0, x = 0, y = 0;
  unsigned char* sdf =
      stbtt_GetGlyphSDF(&impl_->info, scale, glyph, kSdfPadding, 128, kSdfSteps, &w, &h, &x, &y);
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
  static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kBad;
  return cp;
}

}  // namespace engine
