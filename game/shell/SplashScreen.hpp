#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/scene/EventList.hpp"

namespace engine {
class Image;
}

namespace game {

/// The opening sequence of the menu scene: a cover image (the fader) over the splash content
/// fades out, the content stays, the cover fades back in, then the overlay is put away and OnEnd
/// fires. Only at launch: a menu scene opened more than 10 s after start only fires OnEnd, half
/// a second after its first frame. At creation it stores the default outfit on a first run.
/// While the overlay is up, Escape (the phone's back key) does nothing: what it would open lies
/// hidden under the splash.
class SplashScreen : public engine::Component {
 public:
  bool Disable = false;    // skip the sequence (testing)
  float StayDelay = 3;     // seconds the content stays uncovered
  float FadeInDelay = 2;   // seconds of the first fade, cover opaque to clear
  float FadeOutDelay = 2;  // seconds of the second fade, cover clear to opaque
  float TotalDelay = 0;    // for designers: the three delays added up; not used in play
  bool DisableThisAfterEnd = false;
  /// The cover; its parent object is the splash overlay.
  engine::Ref<engine::Image> Fader;
  engine::EventList OnStart;
  /// Fires once when the splash ends, also when it is skipped.
  engine::EventList OnEnd;

  /// Starts a fade to alpha `fadeTo` lasting the running fade duration.
  void StartFade(float fadeTo);
  bool Fading() const { return _Fade; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void OnEndDelayed();
  engine::Routine _Fader();
  engine::GameObject* Overlay() const;

  friend struct GhTypeOf_SplashScreen;
  engine::Color _faderColor{1, 1, 1, 1};
  float _DelayForFadeInOut = 6;
  float _currentDelay = 0;
  float _currentFade = 0;
  float _FadeFrom = 0;
  float _FadeTo = 1;
  bool _Fade = false;
  engine::Subscription escape;  // swallows Escape from the overlay's showing to its hiding
};

}  // namespace game
