/*
 * Shows a message and adds up unscaled frame time until `seconds` is reached, then switches the
 * notice's object off.
 */
#include "game/shell/Notice.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/Text.hpp"

namespace game {

ENGINE_COMPONENT(Notice) {
  Field("Label", &Notice::Label);
  Field("seconds", &Notice::seconds).Min(0.5f);
}

void Notice::Show(const std::string& message) {
  if (Label) Label->SetText(message);
  // A message arriving 2 s into another still gets its full time.
  shownFor = 0;
  Owner().SetActive(true);
}

void Notice::Update() {
  shownFor += engine::Time::UnscaledDeltaTime();
  if (shownFor >= seconds) Owner().SetActive(false);
}

}  // namespace game
