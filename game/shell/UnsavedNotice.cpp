/*
 * Asks the preferences on each update whether anything is still unsaved, and calls SetActive only
 * when the target's own active flag disagrees.
 */
#include "game/shell/UnsavedNotice.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace game {

ENGINE_COMPONENT(UnsavedNotice) { Field("Shown", &UnsavedNotice::Shown); }

void UnsavedNotice::Update() {
  engine::GameObject* shown = Shown.Get();
  const bool unsaved = !engine::Prefs().Unsaved().empty();
  if (shown != nullptr && shown->ActiveSelf() != unsaved) shown->SetActive(unsaved);
}

}  // namespace game
