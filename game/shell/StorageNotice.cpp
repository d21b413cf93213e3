#include "game/shell/StorageNotice.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/Text.hpp"

namespace game {
namespace {
// The menu is entered again after every mission; the notice belongs to the first time only.
bool shown = false;
const engine::StaticReset reset([] { shown = false; });
}  // namespace

ENGINE_COMPONENT(StorageNotice) { Field("seconds", &StorageNotice::seconds); }

void StorageNotice::Start() {
  engine::PreferenceStorage& storage = engine::Prefs();
  engine::Text* text = GetComponent<engine::Text>();
  if (storage.ResetNotice().empty() || shown || text == nullptr) {
    Owner().SetActive(false);
    return;
  }
  shown = true;
  Label = text;
  Show(storage.ResetNotice());
}

}  // namespace game
