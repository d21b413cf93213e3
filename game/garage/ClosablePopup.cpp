/*
 * Hides the popup's own object through a method registered by name.
 */
#include "game/garage/ClosablePopup.hpp"

#include "engine/scene/TypeRegistry.hpp"

namespace game {

ENGINE_COMPONENT(ClosablePopup) { Method("Close", &ClosablePopup::Close); }

void ClosablePopup::Close() { Owner().SetActive(false); }

}  // namespace game
