/*
 * Registers RectMask as a component without fields of its own.
 */
#include "engine/ui/RectMask.hpp"

#include "engine/scene/TypeRegistry.hpp"

namespace engine {

ENGINE_COMPONENT(RectMask) {}

}  // namespace engine
