#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.hpp"

namespace engine {

/// How a surface looks: a JSON data asset ({"color", "emission", "unlit", "floats": {name: value}}),
/// loaded once per path and shared by everything that names it. SetFloat on a shared material
/// therefore changes every user of that asset (the sky's "_Exposure" relies on this); a renderer
/// that wants its own copy takes MeshRenderer::InstanceMaterial().
class Material {
 public:
  /// Multiplies the renderer's colour.
  Color color;
  /// Added to the shaded colour (rgb scaled by a); black adds nothing.
  Color emission{0, 0, 0, 1};
  /// Ignores the sun and the ambient light (fog still applies).
  bool unlit = false;
  /// Named float properties such as "_Exposure"; unknown names read as the fallback.
  std::map<std::string, float, std::less<>> floats;

  void SetFloat(std::string_view name, float value);
  /// The property `name`, or `fallback` when the material has none of that name.
  float GetFloat(std::string_view name, float fallback = 0) const;
  bool HasFloat(std::string_view name) const { return floats.find(name) != floats.end(); }
};

}  // namespace engine
