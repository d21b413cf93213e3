#pragma once
#include "engine/core/Ref.hpp"

namespace engine {
class Image;
}

namespace game {

/// A fill bar's animation from one fill amount to another; the owner steps it once per frame.
class Progress {
 public:
  float m_TimeForLerpInSeconds = 0.5f;  // duration of one animation
  float m_ActualLerpTime = 0;           // seconds into the current animation
  float m_FromLerp = 0;
  float m_ToLerp = 1;
  bool lerp = false;   // an animation is running
  float lastFrom = 0;  // the fill last shown
  engine::Ref<engine::Image> fillBar;

  /// Advances a running animation by `deltaTime` seconds and shows the fill.
  void Update(float deltaTime);
  /// Animates from the fill last shown to `to`; the elapsed time is kept.
  void Fill(float to);
  /// Sets the duration, then animates from 0 to 1; the elapsed time is kept.
  void FillTime(float time);
};

}  // namespace game
