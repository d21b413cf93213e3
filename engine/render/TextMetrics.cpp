/*
 * Routes text measurement through two replaceable function pointers shared by the whole process,
 * and falls back to fixed ratios of the font size while none is set.
 */
#include "engine/render/TextMetrics.hpp"

#include <cstddef>

namespace engine {
namespace {
TextMeasureFn measure = nullptr;
TextLineHeightFn lineHeight = nullptr;

std::size_t CodePoints(std::string_view s) {
  std::size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so "é" (C3 A9) adds 1.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}
}  // namespace

void TextMetrics::SetMeasureFunction(TextMeasureFn fn) { measure = fn; }

float TextMetrics::MeasureWidth(std::string_view s, float fontPixels, bool bold) {
  if (measure) return measure(s, fontPixels, bold);
  return 0.5f * fontPixels * static_cast<float>(CodePoints(s));
}

void TextMetrics::SetLineHeightFunction(TextLineHeightFn fn) { lineHeight = fn; }

float TextMetrics::LineHeight(float fontPixels, bool bold) {
  return lineHeight ? lineHeight(fontPixels, bold) : 1.2f * fontPixels;
}

}  // namespace engine
