#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/TextAlignment.hpp"

namespace engine {

/// A label in the 3D world (enemy health): drawn facing the screen at its object's projected
/// position, sized like an object at that distance. Like the meshes it hides behind nearer
/// objects and fades into the scene's fog; it is tested as if standing half its height in front
/// of its point, so the body it floats over never cuts into it.
class TextMesh : public Component {
 public:
  /// UTF-8; "\n" starts a new line.
  std::string text;
  /// Straight alpha; 0 hides the label.
  Color color;
  /// One line is characterSize x fontSize / 10 world units tall (1 unit by default).
  float characterSize = 1;
  float fontSize = 10;
  /// The point of the text block at the object's position; lines align to its side too.
  TextAlignment anchor = TextAlignment::MiddleCenter;
  /// DejaVu Sans Bold instead of the regular face.
  bool bold = false;

  /// Height of one line in world units.
  float LineHeight() const { return characterSize * fontSize * 0.1f; }

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
