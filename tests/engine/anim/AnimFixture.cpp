/*
 * Registers the probe's methods under string names, which events in JSON clips can use.
 */
#include "tests/engine/anim/AnimFixture.hpp"

#include "engine/scene/TypeRegistry.hpp"

namespace animtest {
ENGINE_COMPONENT(EventProbe) {
  Method("Shoot", &EventProbe::Shoot);
  Method("Say", &EventProbe::Say);
  Method("Add", &EventProbe::Add);
}
}  // namespace animtest
