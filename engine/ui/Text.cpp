#include "engine/ui/Text.hpp"

#include "engine/scene/TypeRegistry.hpp"

namespace engine {

ENGINE_ENUM(TextAlignment, {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
            {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8});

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
TextMeasureFn measure = nullptr;
TextLineHeightFn lineHeight = nullptr;

size_t CodePoints(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// Length in bytes of the UTF-8 sequence starting at s[i], so that breaks never split a character.
size_t CharLength(std::string_view s, size_t i) {
  size_t n = 1;
  while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
  return n;
}

// Breaks one paragraph (no "\n") into lines.
void WrapParagraph(std::string_view para, float width, float px, bool bold, std::vector<std::string>& out) {
  const size_t before = out.size();
  std::string line;
  size_t i = 0;
  while (i < para.size()) {
    // The next word with the spaces before it.
    size_t start = i;
    while (i < para.size() && para[i] == ' ') ++i;
    while (i < para.size() && para[i] != ' ') ++i;
    std::string_view word = para.substr(start, i - start);
    if (Text::MeasureWidth(line + std::string(word), px, bold) <= width) {
      line += word;
      continue;
    }
    if (!line.empty()) {
      out.push_back(line);
      line.clear();
      while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
    }
    // A word too long for a line of its own is broken between characters.
    for (size_t j = 0; j < word.size();) {
      const size_t n = CharLength(word, j);
      const std::string next = line + std::string(word.substr(j, n));
      if (!line.empty() && Text::MeasureWidth(next, px, bold) > width) {
        out.push_back(line);
        line.clear();
        continue;
      }
      line = next;
      j += n;
    }
  }
  // Spaces that overflowed leave nothing to show; an empty paragraph is still one (empty) line.
  if (!line.empty() || out.size() == before) out.push_back(line);
}
}  // namespace

void Text::SetMeasureFunction(TextMeasureFn fn) { measure = fn; }

float Text::MeasureWidth(std::string_view s, float fontPixels, bool bold) {
  if (measure) return measure(s, fontPixels, bold);
  return 0.5f * fontPixels * static_cast<float>(CodePoints(s));
}

void Text::SetLineHeightFunction(TextLineHeightFn fn) { lineHeight = fn; }

float Text::LineHeight(float fontPixels, bool bold) {
  return lineHeight ? lineHeight(fontPixels, bold) : 1.2f * fontPixels;
}

float Text::PreferredHeight(float widthPixels, float fontPixels) const {
  const size_t n = LayoutLines(widthPixels, fontPixels).size();
  if (n == 0) return 0;
  // The first line is one line high; each further one adds a baseline step.
  return LineHeight(fontPixels, bold) * (1 + static_cast<float>(n - 1) * lineSpacing);
}

std::vector<std::string> Text::WrapLines(std::string_view s, float widthPixels, float fontPixels, bool bold) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = s.find('\n', start);
    WrapParagraph(s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start),
                  widthPixels, fontPixels, bold, lines);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> Text::LayoutLines(float widthPixels, float fontPixels) const {
  if (wrap) return WrapLines(text, widthPixels, fontPixels, bold);
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace engine
