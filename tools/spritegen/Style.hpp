#pragma once
// The toy look shared by the full-colour pictures: dark ink outlines, a light top and a shaded bottom.
#include "tools/spritegen/Canvas.hpp"

namespace spritegen {

/// The outline colour of toy-style parts.
Color Ink();
/// Draws `shape` as a toy part: an ink outline `ink` pixels wide (none when 0), then `base` lit from
/// above, lighter at the top of the shape and darker at its bottom.
void Toy(Canvas& canvas, const Shape& shape, Color base, float ink = 3);
/// A soft white highlight over `shape`, strongest at its top.
void Shine(Canvas& canvas, const Shape& shape, float opacity = 0.45f);
/// A ridge of straight facets `step` pixels wide across `width`, its height over `base` following
/// two waves, filled down below the bottom of a `width` square: the low-poly hills of the scenes.
Shape Ridge(float width, float base, float height, float waves, float phase, float step = 16);
/// Merlons `size` pixels wide and high along the top edge `y` of a wall from `x0` to `x1`.
Shape Merlons(float x0, float x1, float y, float size);
/// An arched opening from `x0` to `x1` with its sill at `base`, `height` pixels tall.
Shape ArchOpening(float x0, float x1, float base, float height);
/// A pennant of `size` pixels flying right from a pole whose top is `top`.
void Flag(Canvas& canvas, Vec2 top, float size, Color colour);
/// The point `radius` pixels from `centre` at `angle` radians (0 = right, clockwise on screen).
Vec2 Polar(Vec2 centre, float radius, float angle);
/// Degrees to radians.
constexpr float Deg(float degrees) { return degrees * 3.14159265358979f / 180.0f; }

}  // namespace spritegen
