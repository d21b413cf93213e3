#include "engine/ui/Text.hpp"

#include "engine/render/TextMetrics.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace engine {

ENGINE_COMPONENT(Text) {
  Field("color", static_cast<Color Text::*>(&Text::color));
  Field("raycastTarget", static_cast<bool Text::*>(&Text::raycastTarget));
  Field("text", &Text::text);
  Field("fontSize", &Text::fontSize);
  Field("alignment", &Text::alignment);
  Field("wrap", &Text::wrap);
  Field("bold", &Text::bold);
  Field("lineSpacing", &Text::lineSpacing);
  Method("SetText", &Text::SetText);
}

namespace {
// Length in bytes of the UTF-8 sequence starting at s[i], so that breaks never split a character.
size_t CharLength(std::string_view s, size_t i) {
  size_t n = 1;
  while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
  return n;
}

// Breaks one paragraph (no "\n") into lines. A line is always a run of the paragraph, so the
// lines are views into it.
void WrapParagraph(std::string_view para, float width, float px, bool bold,
                   std::vector<std::string_view>& out) {
  const size_t before = out.size();
  size_t from = 0, to = 0;  // the line so far: para[from, to)
  const auto fits = [&](size_t end) {
    return TextMetrics::MeasureWidth(para.substr(from, end - from), px, bold) <= width;
  };
  size_t i = 0;
  while (i < para.size()) {
    // The next word with the spaces before it: para[start, i).
    size_t start = i;
    while (i < para.size() && para[i] == ' ') ++i;
    while (i < para.size() && para[i] != ' ') ++i;
    if (from == to) from = to = start;
    if (fits(i)) {
      to = i;
      continue;
    }
    if (from != to) {
      out.push_back(para.substr(from, to - from));
      while (start < i && para[start] == ' ') ++start;
      from = to = start;
    }
    // A word too long for a line of its own is broken between characters.
    for (size_t j = start; j < i;) {
      const size_t n = CharLength(para, j);
      if (from != to && !fits(j + n)) {
        out.push_back(para.substr(from, to - from));
        from = to = j;
        continue;
      }
      to = j += n;
    }
  }
  // Spaces that overflowed leave nothing to show; an empty paragraph is still one (empty) line.
  if (from != to || out.size() == before) out.push_back(para.substr(from, to - from));
}

void WrapText(std::string_view s, float widthPixels, float fontPixels, bool bold,
              std::vector<std::string_view>& out) {
  size_t start = 0;
  for (;;) {
    const size_t end = s.find('\n', start);
    WrapParagraph(s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start),
                  widthPixels, fontPixels, bold, out);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

std::vector<std::string> Copies(const std::vector<std::string_view>& lines) {
  return {lines.begin(), lines.end()};
}
}  // namespace

float Text::PreferredHeight(float widthPixels, float fontPixels) const {
  std::vector<std::string_view> lines;
  LayoutLines(widthPixels, fontPixels, lines);
  const size_t n = lines.size();
  if (n == 0) return 0;
  // The first line is one line high; each further one adds a baseline step.
  return TextMetrics::LineHeight(fontPixels, bold) * (1 + static_cast<float>(n - 1) * lineSpacing);
}

std::vector<std::string> Text::WrapLines(std::string_view s, float widthPixels, float fontPixels, bool bold) {
  std::vector<std::string_view> lines;
  WrapText(s, widthPixels, fontPixels, bold, lines);
  return Copies(lines);
}

std::vector<std::string> Text::LayoutLines(float widthPixels, float fontPixels) const {
  std::vector<std::string_view> lines;
  LayoutLines(widthPixels, fontPixels, lines);
  return Copies(lines);
}

void Text::LayoutLines(float widthPixels, float fontPixels, std::vector<std::string_view>& out) const {
  if (wrap) return WrapText(text, widthPixels, fontPixels, bold, out);
  const std::string_view s = text;
  size_t start = 0;
  for (;;) {
    const size_t end = s.find('\n', start);
    out.push_back(s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

}  // namespace engine
