#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

/// Something the UI draws in its object's rect: the base of Image and Text. Drawn while the
/// component is enabled and its object active in hierarchy, in hierarchy order under its canvas.
class Graphic : public Component {
 public:
  /// The designer's colour.
  Color color;
  /// Whether the pointer can hit this graphic (and so the controls and handlers above it).
  bool raycastTarget = true;
  /// Multiplied onto `color` when drawn; written by a Button (or other control) whose target
  /// graphic this is, to show its state. White when no control tints it.
  Color tint;

  /// color x tint, per channel: what the renderer draws.
  Color DrawColor() const { return Multiply(color, tint); }

  /// Per-channel product of two colours.
  static Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
  }
};

}  // namespace engine
