#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace game {

/// Asks for the phone to be turned sideways: shows `Shown` while a phone is held upright
/// (engine::Screen::Portrait) and hides it once it is turned back. The engine counts the player
/// as away meanwhile, so a running mission pauses as it does on focus loss. Belongs on an object
/// that stays active, on a canvas drawn over everything else.
class TurnPhoneNotice : public engine::Component {
 public:
  engine::Ref<engine::GameObject> Shown;

 protected:
  void Update() override;
};

}  // namespace game
