/*
 * Registers the probes for scene JSON and exposes Counter's methods to designer-bound calls.
 */
#include "tests/engine/ui/Probes.hpp"

#include "engine/scene/TypeRegistry.hpp"

namespace test {
ENGINE_COMPONENT(Counter) {
  Method("Hit", &Counter::Hit);
  Method("Say", &Counter::Say);
}
ENGINE_COMPONENT(PointerProbe) {}
ENGINE_COMPONENT(DownProbe) {}
ENGINE_COMPONENT(KeyProbe) {}
}  // namespace test
