/*
 * Compares the screen's orientation with the target object's own active flag on each update and
 * calls SetActive only when the two differ.
 */
#include "game/shell/TurnPhoneNotice.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace game {

ENGINE_COMPONENT(TurnPhoneNotice) { Field("Shown", &TurnPhoneNotice::Shown); }

void TurnPhoneNotice::Update() {
  engine::GameObject* shown = Shown.Get();
  const bool portrait = engine::Screen::Portrait();
  if (shown != nullptr && shown->ActiveSelf() != portrait) shown->SetActive(portrait);
}

}  // namespace game
