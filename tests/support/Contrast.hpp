#pragma once
// How well one colour reads on another, by the contrast ratio of the web's accessibility
// guidelines, and the colours an open dropdown list draws its rows in.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/UiSystem.hpp"

namespace test {

/// The relative luminance of an sRGB colour (channels 0..1), 0 for black to 1 for white.
inline double Luminance(double r, double g, double b) {
  const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

/// From 1 (the same colour) to 21 (black on white); text reads well from 4.5 on.
inline double ContrastRatio(double lumA, double lumB) {
  return (std::max(lumA, lumB) + 0.05) / (std::min(lumA, lumB) + 0.05);
}
inline double ContrastRatio(const engine::Color& a, const engine::Color& b) {
  return ContrastRatio(Luminance(a.r, a.g, a.b), Luminance(b.r, b.g, b.b));
}

/// The least contrast a row's label must have against its row.
inline constexpr double kReadableContrast = 4.5;

/// The drawn colours of one shown row of an open dropdown list and of its label.
struct RowLook {
  std::string name;
  engine::Color row, label;
};
/// Every shown row of the open dropdown lists, in draw order.
inline std::vector<RowLook> ShownRows(engine::UiSystem& ui) {
  std::vector<RowLook> rows;
  for (const engine::UiDrawable& d : ui.Drawables()) {
    const std::string& name = d.graphic->Owner().Name();
    if (d.image && name.starts_with("Item ")) rows.push_back({name, d.color, {}});
    if (d.text && name == "Item Label" && !rows.empty()) rows.back().label = d.color;
  }
  return rows;
}

}  // namespace test
