/*
 * Splits, measures and places lines of text, then has the regular or bold font add them to a
 * GlQuadBatch. The static measuring functions given to TextMetrics have no instance, so they go
 * through a list of initialised objects and use its last entry. SplitLines produces the line views
 * that BlockSize and DrawLines take.
 */
#include "backends/gl/GlText.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/render/TextMetrics.hpp"

namespace engine {
namespace {
// Every initialised GlText; the UI measures with the newest.
std::vector<GlText*>& Live() {
  static std::vector<GlText*> live;
  return live;
}

// The asset folders in their order (the platform puts the game's own first, so --assets brings its
// own fonts, then an installed game's beside the executable); then a build tree's in the build folder.
std::string FontPath(const std::vector<std::string>& assetFolders, const char* file) {
  std::vector<std::string> folders;
  folders.reserve(assetFolders.size() + 1);
  for (const std::string& folder : assetFolders) folders.push_back(folder + "/fonts");
  folders.push_back(GATEHOLD_FONT_DIR);
  for (const std::string& folder : folders)
    if (std::filesystem::exists(folder + "/" + file)) return folder + "/" + file;
  // Returned without checking that it exists; a file missing here too is left for Load to fail on.
  return std::string(GATEHOLD_SYSTEM_FONT_DIR) + "/" + file;
}
}  // namespace

GlText::~GlText() {
  // If others remain, measuring passes to the next newest. The functions are withdrawn with the
  // last one, since they need a non-empty list.
  std::erase(Live(), this);
  if (Live().empty()) {
    TextMetrics::SetMeasureFunction(nullptr);
    TextMetrics::SetLineHeightFunction(nullptr);
  }
}

bool GlText::Init(const std::vector<std::string>& assetFolders, std::string& error) {
  if (!regular_.Load(FontPath(assetFolders, "DejaVuSans.ttf"), error)) return false;
  if (!bold_.Load(FontPath(assetFolders, "DejaVuSans-Bold.ttf"), error)) return false;
  // Registered only after both fonts have loaded, so measuring never picks an object whose Init
  // failed.
  Live().push_back(this);
  TextMetrics::SetMeasureFunction(&GlText::MeasureWidth);
  TextMetrics::SetLineHeightFunction(&GlText::LineHeight);
  return true;
}

float GlText::MeasureWidth(std::string_view text, float fontPixels, bool bold) {
  return Live().back()->Font(bold).Face().Measure(text, fontPixels);
}

float GlText::LineHeight(float fontPixels, bool bold) {
  return Live().back()->Font(bold).Face().LineHeight(fontPixels);
}

void GlText::SplitLines(std::string_view text, std::vector<std::string_view>& lines) {
  // The views point into `text`, which must outlive them. There is one more line than there are
  // newlines, so an empty text gives one empty line.
  lines.clear();
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

Vec2 GlText::BlockSize(std::span<const std::string_view> lines, float em, float lineSpacing,
                       bool bold) const {
  const FontFace& face = Font(bold).Face();
  float width = 0;
  for (std::string_view l : lines) width = std::max(width, face.Measure(l, em));
  const float n = static_cast<float>(lines.size());
  // From the first ascent to the last descent: with ascent 10, descent 3, line height 14 and
  // spacing 1, three lines are 10 + 3 + 2 * 14 = 41 tall.
  const float height =
      lines.empty() ? 0 : face.Ascent(em) + face.Descent(em) + (n - 1) * face.LineHeight(em) * lineSpacing;
  return {width, height};
}

void GlText::DrawLines(GlQuadBatch& batch, std::span<const std::string_view> lines, const Rect& box,
                       Align align, float em, float lineSpacing, bool bold, Color color) {
  if (lines.empty() || em <= 0 || color.a <= 0) return;
  GlFont& font = Font(bold);
  const FontFace& face = font.Face();
  const float blockHeight = BlockSize(lines, em, lineSpacing, bold).y;
  // Upper edge of the block, y up: for a box at 100 of height 50 and a block of 20, align.y 1
  // gives 150, 0.5 gives 135 and 0 gives 120.
  const float top = box.y + box.height * align.y + blockHeight * (1 - align.y);
  const float step = face.LineHeight(em) * lineSpacing;
  for (size_t i = 0; i < lines.size(); ++i) {
    const float width = face.Measure(lines[i], em);
    // Whole-pixel pen positions keep small text crisp.
    const Vec2 pen{std::round(box.x + (box.width - width) * align.x),
                   std::round(top - face.Ascent(em) - static_cast<float>(i) * step)};
    font.AddLine(batch, lines[i], pen, em, color);
  }
}

}  // namespace engine
