#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace game {

enum class PointTypes { Spawn = 0, Pick = 1, Drop = 2 };

/// A named marker for a point of a level; designers see it, play ignores it.
class PointGizmos : public engine::Component {
 public:
  PointTypes TypeOfPoint = PointTypes::Spawn;
  std::string AreaName;
  engine::Color Center{0, 1, 0, 1};
  engine::Color Outline{1, 0.9215686f, 0.0156863f, 1};
};

}  // namespace game
