#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/TextAlignment.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

/// A label drawn in its object's rect with the game's one font. Not hit by the pointer by
/// default, so labels on buttons let clicks through to the button's image.
class Text : public Graphic {
 public:
  Text() {
    raycastTarget = false;
    color = {0.196f, 0.196f, 0.196f, 1};
  }

  /// UTF-8; "\n" starts a new line.
  std::string text;
  /// In reference units (scaled like the rect: pixels = fontSize x the canvas scale).
  float fontSize = 14;
  TextAlignment alignment = TextAlignment::UpperLeft;
  /// Breaks lines at spaces (or inside words longer than a line) to fit the rect's width.
  bool wrap = true;
  bool bold = false;
  /// Distance between baselines as a multiple of the font size.
  float lineSpacing = 1;

  void SetText(std::string value) { text = std::move(value); }

  /// The lines to draw in a rect `widthPixels` wide at `fontPixels`: the text split at "\n" and,
  /// with `wrap`, broken to fit, measured with TextMetrics.
  std::vector<std::string> LayoutLines(float widthPixels, float fontPixels) const;
  /// The same lines appended to `out`, as views into `text` (valid while it is unchanged), so
  /// that laying out every frame takes nothing from the heap once `out` has room.
  void LayoutLines(float widthPixels, float fontPixels, std::vector<std::string_view>& out) const;
  /// Pixels from the top of the first of those lines to the bottom of the last.
  float PreferredHeight(float widthPixels, float fontPixels) const;

  /// `text` broken into lines no wider than `widthPixels` where spaces allow (words longer than a
  /// line are broken between characters); "\n" always breaks.
  static std::vector<std::string> WrapLines(std::string_view text, float widthPixels, float fontPixels,
                                            bool bold);
};

}  // namespace engine
