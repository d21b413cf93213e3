#pragma once
#include <memory>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Math.hpp"

namespace engine {

/// Shorthands for the running engine's audio (see AudioSystem).
struct Audio {
  /// Plays `clip` once at world point `position` at `volume` (0..1, clamped) times the global
  /// volume. Nothing stays behind: no object is made and the voice frees itself when the clip
  /// ends; it is not stopped by scene changes. A null clip plays nothing.
  static void PlayClipAtPoint(std::shared_ptr<const AudioClip> clip, Vec3 position, float volume = 1);
  /// The global volume, 0..1, a factor on every voice.
  static float Volume();
  static void SetVolume(float volume);
};

}  // namespace engine
