/*
 * Steps a linear fill animation and shows it on the bar.
 */
#include "game/garage/Progress.hpp"

#include <algorithm>

#include "engine/ui/Image.hpp"

namespace game {

void Progress::Update(float deltaTime) {
  if (!lerp) return;
  m_ActualLerpTime += deltaTime;
  // At 0.25 of 0.5 seconds t is 0.5, so a run from 0.2 to 0.6 shows 0.4.
  const float t = std::clamp(m_ActualLerpTime * 100 / m_TimeForLerpInSeconds / 100, 0.0f, 1.0f);
  const float value = m_FromLerp + (m_ToLerp - m_FromLerp) * t;
  if (engine::Image* bar = fillBar.Get()) bar->SetFillAmount(value);
  // Saved at every step, so a Fill in mid-run starts from the shown value.
  lastFrom = value;
  if (m_ActualLerpTime >= m_TimeForLerpInSeconds) {
    lerp = false;
    m_ActualLerpTime = 0;
  }
}

void Progress::Fill(float to) {
  m_FromLerp = lastFrom;
  m_ToLerp = to;
  lerp = true;
}

void Progress::FillTime(float time) {
  m_TimeForLerpInSeconds = time;
  m_FromLerp = 0;
  m_ToLerp = 1;
  lerp = true;
}

}  // namespace game
