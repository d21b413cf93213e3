#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "backends/gl/GlFont.hpp"
#include "backends/gl/GlQuadBatch.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Rect.hpp"

namespace engine {

/// The game's font (DejaVu Sans, regular and bold) and laying out blocks of lines. The fonts
/// are read from fonts/ in the first asset folder that holds them, else from assets/fonts beside
/// the executable (an installed game), the build's assets/fonts folder, or the system's DejaVu
/// folder. A font found but damaged is refused, never replaced by another.
class GlText {
 public:
  /// 0 left / bottom, 0.5 centre, 1 right / top: where the block sits in its box.
  struct Align {
    float x = 0, y = 1;
  };

  GlText() = default;
  ~GlText();
  GlText(const GlText&) = delete;
  GlText& operator=(const GlText&) = delete;

  /// Loads both fonts (from the first of `assetFolders`' fonts folders that holds them, then the
  /// build's and the system's copies) and installs MeasureWidth and LineHeight as TextMetrics (removed
  /// again when the last GlText goes); false with `error` naming the font file and what is wrong with it.
  /// Needs a current context.
  bool Init(const std::vector<std::string>& assetFolders, std::string& error);
  GlFont& Font(bool bold) { return bold ? bold_ : regular_; }
  const GlFont& Font(bool bold) const { return bold ? bold_ : regular_; }

  /// Draws `lines` inside `box` (pixels, y up) at `emPixels`, each line placed by `align.x`, the
  /// whole block by `align.y`; `lineSpacing` multiplies the font's baseline distance.
  void DrawLines(GlQuadBatch& batch, std::span<const std::string_view> lines, const Rect& box, Align align,
                 float emPixels, float lineSpacing, bool bold, Color color);
  /// Width and height in pixels of `lines` as DrawLines lays them out.
  Vec2 BlockSize(std::span<const std::string_view> lines, float emPixels, float lineSpacing, bool bold) const;

  /// The measure text is laid out with: the width of one line in the fonts of the newest
  /// initialised GlText still alive.
  static float MeasureWidth(std::string_view text, float fontPixels, bool bold);
  /// The UI's line height, from the same fonts.
  static float LineHeight(float fontPixels, bool bold);
  /// Splits at "\n" into `lines` (cleared first), views into `text`.
  static void SplitLines(std::string_view text, std::vector<std::string_view>& lines);

 private:
  GlFont regular_, bold_;
};

}  // namespace engine
