/*
 * Registers the marker's fields and the names of its three kinds, and adds no behaviour during
 * play.
 */
#include "game/battle/PointGizmos.hpp"

#include "engine/scene/TypeRegistry.hpp"

namespace game {

ENGINE_ENUM(PointTypes, {"Spawn", 0}, {"Pick", 1}, {"Drop", 2});
ENGINE_COMPONENT(PointGizmos) {
  Field("TypeOfPoint", &PointGizmos::TypeOfPoint);
  Field("AreaName", &PointGizmos::AreaName);
  Field("Center", &PointGizmos::Center);
  Field("Outline", &PointGizmos::Outline);
}

}  // namespace game
