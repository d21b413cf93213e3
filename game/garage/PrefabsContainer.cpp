/*
 * Registers the catalogue record so that its template list loads from data.
 */
#include "game/garage/PrefabsContainer.hpp"

#include "engine/scene/Prefab.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace game {

ENGINE_RECORD(PrefabsContainer) { Field("Prefabs", &PrefabsContainer::Prefabs); }

}  // namespace game
