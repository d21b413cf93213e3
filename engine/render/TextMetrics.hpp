#pragma once
#include <string_view>

namespace engine {

/// Measures the width in screen pixels of one line of UTF-8 text at a font size in pixels.
using TextMeasureFn = float (*)(std::string_view text, float fontPixels, bool bold);
/// The distance in screen pixels between the baselines of two lines at a font size in pixels.
using TextLineHeightFn = float (*)(float fontPixels, bool bold);

/// The font measures text is laid out with (UI text wrapping, layout heights): the renderer
/// installs those of the font it draws with, so lines are broken where they will fit on screen.
/// Process-wide; without a renderer, estimates.
struct TextMetrics {
  /// Null restores the estimate of 0.5 x fontPixels per character.
  static void SetMeasureFunction(TextMeasureFn fn);
  static float MeasureWidth(std::string_view text, float fontPixels, bool bold);
  /// Null restores the estimate of 1.2 x fontPixels.
  static void SetLineHeightFunction(TextLineHeightFn fn);
  static float LineHeight(float fontPixels, bool bold);
};

}  // namespace engine
