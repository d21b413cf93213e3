/*
 * Does the colour arithmetic and wraps colours in callables that give a fill its colour point by
 * point. The callables hold copies of their inputs, so they outlive the caller's variables.
 */
#include "tools/spritegen/Paint.hpp"

#include <algorithm>
#include <cmath>

namespace spritegen {

Color Hex(std::uint32_t rgb, float a) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, a};
}

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Tone(Color c, float t) {
  // Zero takes the black branch, harmlessly, as Mix then returns `c` unchanged.
  const Color target = t > 0 ? Color{1, 1, 1, c.a} : Color{0, 0, 0, c.a};
  return Mix(c, target, std::fabs(t));
}

Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

Paint Solid(Color c) {
  return [c](Vec2) { return c; };
}

Paint Linear(Vec2 from, Vec2 to, Color a, Color b) {
  const Vec2 axis = to - from;
  // The floor avoids dividing by zero when `from` equals `to`; the fill is then plain `a`.
  const float len2 = std::max(glm::dot(axis, axis), 1e-6f);
  return [=](Vec2 p) { return Mix(a, b, std::clamp(glm::dot(p - from, axis) / len2, 0.0f, 1.0f)); };
}

Paint Radial(Vec2 centre, float radius, Color inner, Color outer) {
  return [=](Vec2 p) { return Mix(inner, outer, std::clamp(glm::length(p - centre) / radius, 0.0f, 1.0f)); };
}

}  // namespace spritegen
