#pragma once
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Material.hpp"

namespace engine {

/// The scene's render settings, one per scene: ambient light, fog, the sky gradient and the sun.
/// Lit colour = albedo x (ambientColor x ambientIntensity + sunColor x sunIntensity x
/// max(0, n . -sunDirection)), then exp2 fog by distance from the camera (beyond `fogStart`) when
/// `fog` is on.
/// Components that read Active() when they are enabled find it only once it is enabled itself,
/// so a scene lists its SceneLighting object before them.
class SceneLighting : public Component {
 public:
  /// Light from everywhere; alpha is not used.
  Color ambientColor{0.49f, 0.525f, 0.462f, 1};
  /// Multiplies ambientColor; 0 leaves only the sun.
  float ambientIntensity = 1;
  /// Whether meshes fade into fogColor with distance (the sky is never fogged).
  bool fog = false;
  Color fogColor{0.05f, 0.07f, 0.16f, 1};
  /// Exp2 fog beyond `fogStart` (see FogVisibility), per world unit.
  float fogDensity = 0.02f;
  /// Distance from the camera, in world units, up to which the fog leaves everything clear.
  float fogStart = 0;
  /// The sky by the height of the view direction: skyBottomColor at and below the horizon,
  /// blending to skyTopColor at about 40 degrees up and above.
  Color skyTopColor{0.22f, 0.50f, 0.93f, 1};
  Color skyBottomColor{0.70f, 0.86f, 1.0f, 1};
  /// Multiplies the sky colours; used when `skyMaterial` has no "_Exposure".
  float skyExposure = 1;
  /// Optional sky material whose float "_Exposure" sets the sky's exposure (shared asset:
  /// whoever holds the same asset path changes the sky through SetFloat).
  std::shared_ptr<Material> skyMaterial;
  /// The direction the sunlight travels in world space (need not be unit length).
  Vec3 sunDirection{-0.35f, -1.0f, 0.55f};
  Color sunColor{1, 0.96f, 0.88f, 1};
  /// Multiplies sunColor; 0 turns the sun off.
  float sunIntensity = 0.8f;

  /// The first enabled SceneLighting of the running engine (in the order they were enabled), or
  /// nullptr.
  static SceneLighting* Active();
  /// The exposure the sky is drawn with: the sky material's "_Exposure" or `skyExposure`.
  float SkyExposure() const;
  /// ambientColor x ambientIntensity (rgb), alpha 1.
  Color Ambient() const;
  /// How much of a colour `distance` world units from the camera survives the fog, 0 to 1:
  /// exp(-(fogDensity x max(0, distance - fogStart))^2), or 1 with the fog off. The mesh shader
  /// computes the same.
  float FogVisibility(float distance) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
