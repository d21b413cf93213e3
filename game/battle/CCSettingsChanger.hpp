#pragma once
#include "engine/core/Component.hpp"

namespace game {

/// Sets the scene's ambient light intensity while enabled and puts back, when disabled, the
/// intensity that was in force when it was enabled.
class CCSettingsChanger : public engine::Component {
 public:
  float targetIntensity = 1;
  float defaultIntensity = 1;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
