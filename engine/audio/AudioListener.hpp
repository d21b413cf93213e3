#pragma once
#include "engine/core/Component.hpp"

namespace engine {

/// Marks the object whose position sounds are heard from (usually the main camera). Only one
/// listener counts: the first of the enabled ones to have been enabled (AudioSystem::Listener);
/// enabling a second one logs a warning.
class AudioListener : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
