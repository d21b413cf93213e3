/*
 * Runs the splash as a coroutine that times the steps while Update moves the cover's alpha. The
 * two share _DelayForFadeInOut, the length of the running fade, and _Fade, which StartFade raises
 * and Update lowers once that time is up. The full run and the skipped one both lead to OnEnd.
 */
#include "game/shell/SplashScreen.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/input/BackKey.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/Image.hpp"
#include "game/customization/CustomizationManager.hpp"

namespace game {

ENGINE_COMPONENT(SplashScreen) {
  Field("Disable", &SplashScreen::Disable);
  Field("StayDelay", &SplashScreen::StayDelay);
  Field("FadeInDelay", &SplashScreen::FadeInDelay);
  Field("FadeOutDelay", &SplashScreen::FadeOutDelay);
  Field("TotalDelay", &SplashScreen::TotalDelay);
  Field("DisableThisAfterEnd", &SplashScreen::DisableThisAfterEnd);
  Field("Fader", &SplashScreen::Fader);
  Field("OnStart", &SplashScreen::OnStart);
  Field("OnEnd", &SplashScreen::OnEnd);
  Method("StartFade", &SplashScreen::StartFade);
  // Start passes this name to Invoke as a string, so the two must match.
  Method("OnEndDelayed", &SplashScreen::OnEndDelayed);
}

void SplashScreen::Awake() { CustomizationManager::EnsureDefaultCustomizations(); }

engine::GameObject* SplashScreen::Overlay() const {
  engine::Image* fader = Fader.Get();
  engine::Transform* parent = fader ? fader->GetTransform().Parent() : nullptr;
  return parent ? &parent->Owner() : nullptr;
}

void SplashScreen::Start() {
  if (engine::Time::RealtimeSinceStartup() > 10 || Disable) {
    Invoke("OnEndDelayed", 0.5f);
    return;
  }
  if (engine::GameObject* overlay = Overlay()) overlay->SetActive(true);
  escape = engine::BackKey::Get().Take({});
  if (Fader) _faderColor = Fader->color;
  _FadeFrom = 1;
  // Set before the routine starts, because Update divides by it; a fade length must be above zero.
  _DelayForFadeInOut = FadeInDelay;
  StartRoutine(_Fader());
}

void SplashScreen::OnEndDelayed() { OnEnd.Invoke(); }

void SplashScreen::StartFade(float fadeTo) {
  _FadeTo = fadeTo;
  _Fade = true;
}

engine::Routine SplashScreen::_Fader() {
  OnStart.Invoke();
  StartFade(0);
  // Covers the fade and the stay together: 2 + 3 = 5 s with the defaults.
  co_await engine::WaitSeconds(_DelayForFadeInOut + StayDelay);
  StartFade(1);
  // No wait lies between StartFade and this line, so Update never runs the second fade with the
  // first one's length.
  _DelayForFadeInOut = FadeOutDelay;
  co_await engine::WaitSeconds(FadeOutDelay);
  OnEnd.Invoke();
  if (engine::GameObject* overlay = Overlay()) overlay->SetActive(false);
  escape.Reset();
  if (DisableThisAfterEnd) Owner().SetActive(false);
}

// Put away early (a scene change, a designer's switch), it no longer covers anything.
void SplashScreen::OnDisable() { escape.Reset(); }

void SplashScreen::Update() {
  if (!_Fade) return;
  const float dt = engine::Time::DeltaTime();
  const float d = _DelayForFadeInOut;
  _currentDelay += dt;
  // Each frame covers a growing share of the way left; over a whole fade the shares add up to
  // about 5, so the cover ends within about a percent of its target, never exactly on it.
  const float t = std::clamp(_currentDelay * 100 / d / (d * 10) * dt, 0.0f, 1.0f);
  // With d = 2, 1 s into the fade and a frame of 0.02 s, t is 1 * 100 / 2 / 20 * 0.02 = 0.05,
  // which takes an alpha of 0.40 to 0.38 on the way to 0.
  const float alpha = _FadeFrom + (_FadeTo - _FadeFrom) * t;
  _currentFade = alpha;
  _faderColor.a = alpha;
  if (Fader) Fader->color = _faderColor;
  // The next frame, and the next fade too, starts from the alpha reached here.
  _FadeFrom = alpha;
  // Time ends the fade, not the alpha; clearing _currentDelay lets the next fade count from zero.
  if (d <= _currentDelay) {
    _Fade = false;
    _currentDelay = 0;
  }
}

}  // namespace game
