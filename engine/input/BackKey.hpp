#pragma once
#include <functional>

#include "engine/core/Engine.hpp"
#include "engine/core/Event.hpp"

namespace engine {

/// Escape, which is also the phone's back key, acts on one layer per press: of the layers that
/// take it (a splash, a menu's quit popup, a battle's pause panel, an open list), the one that
/// took it last and still holds its handle. So an open list closes before the popup under it
/// toggles, and a splash that takes the key makes it do nothing until the splash is gone.
/// A press reaches its taker at the UI step (frame step 2), like a click; the raw key stays
/// readable through Input::GetKeyDown.
///
///   backKey = engine::BackKey::Get().Take([this] { Close(); });  // when the layer opens
///   backKey.Reset();                                               // when it closes, or in OnDisable
class BackKey : public EngineSystem {
 public:
  /// The running engine's back key, created on first use.
  static BackKey& Get() { return Engine::Current().System<BackKey>(); }

  /// Makes `onBack` the receiver of Escape over every earlier taker, for as long as the
  /// returned handle is held. A taker that should only swallow the key passes an empty action.
  [[nodiscard]] Subscription Take(std::function<void()> onBack);

  void Ui() override;

 private:
  // Each taker writes its action over the one before it, so the last to take the key is left.
  Event<std::function<void()>&> takers_;
};

}  // namespace engine
