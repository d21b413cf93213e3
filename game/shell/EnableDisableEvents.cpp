/*
 * Registers both event lists under their field names, so that scene data can fill them.
 */
#include "game/shell/EnableDisableEvents.hpp"

#include "engine/scene/TypeRegistry.hpp"

namespace game {

ENGINE_COMPONENT(EnableDisableEvents) {
  Field("onEnableEvent", &EnableDisableEvents::onEnableEvent);
  Field("onDisableEvent", &EnableDisableEvents::onDisableEvent);
}

}  // namespace game
