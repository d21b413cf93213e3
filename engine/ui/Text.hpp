#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.hpp"
#include "engine/ui/TextAlignment.hpp"

namespace engine {

/// Measures the width in screen pixels of one line of UTF-8 text at a font size in pixels.
/// The renderer installs one that knows its font.
using TextMeasureFn = float (*)(std::string_view text, float fontPixels, bool bold);
/// The distance in screen pixels between the baselines of two lines at a font size in pixels.
using TextLineHeightFn = float (*)(float fontPixels, bool bold);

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
  /// with `wrap`, broken to fit, measured with the installed measure function.
  std::vector<std::string> LayoutLines(float widthPixels, float fontPixels) const;
  /// Pixels from the top of the first of those lines to the bottom of the last.
  float PreferredHeight(float widthPixels, float fontPixels) const;

  /// Installs the renderer's measure function; null restores the estimate of
  /// 0.5 x fontPixels per character. Process-wide.
  static void SetMeasureFunction(TextMeasureFn fn);
  static float MeasureWidth(std::string_view text, float fontPixels, bool bold);
  /// Installs the renderer's line height; null restores the estimate of 1.2 x fontPixels.
  static void SetLineHeightFunction(TextLineHeightFn fn);
  static float LineHeight(float fontPixels, bool bold);
  /// `text` broken into lines no wider than `widthPixels` where spaces allow (words longer than a
  /// line are broken between characters); "\n" always breaks.
  static std::vector<std::string> WrapLines(std::string_view text, float widthPixels, float fontPixels,
                                            bool bold);
};

}  // namespace engine
