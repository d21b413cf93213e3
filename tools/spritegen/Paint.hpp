#pragma once
// Colours and the fills that give each point of a shape its colour.
#include <cstdint>
#include <functional>

#include "tools/spritegen/Shape.hpp"

namespace spritegen {

/// A colour with straight (not premultiplied) alpha, every channel from 0 to 1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
};

/// The colour written 0xRRGGBB, with opacity `a`.
Color Hex(std::uint32_t rgb, float a = 1);
/// `a` at t = 0 to `b` at t = 1, every channel in a straight line.
Color Mix(Color a, Color b, float t);
/// `c` moved by `t` of the way towards white (t > 0) or black (t < 0), keeping its alpha.
Color Tone(Color c, float t);
/// `c` with opacity `a`.
Color WithAlpha(Color c, float a);

/// The colour of a shape at a point in pixels.
using Paint = std::function<Color(Vec2)>;

Paint Solid(Color c);
/// `a` at `from` to `b` at `to`, constant across the line between them and clamped beyond its ends.
Paint Linear(Vec2 from, Vec2 to, Color a, Color b);
/// `inner` at `centre` to `outer` at `radius` pixels from it and beyond.
Paint Radial(Vec2 centre, float radius, Color inner, Color outer);

}  // namespace spritegen
