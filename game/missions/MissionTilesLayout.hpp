#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace game {

/// Places the active children of its UI object in a grid of `columns`, row by row from the top,
/// centred across the width. Each child gets the cell size, anchored at the top centre. When the
/// grid is taller or wider than the object's rect, every cell shrinks by the same factor so the
/// whole grid fits. Children marked for destruction are left out.
class MissionTilesLayout : public engine::Component {
 public:
  /// Cells per row, 1 or more.
  int columns = 4;
  /// Cell size in reference units, before shrinking to fit.
  engine::Vec2 cellSize{230, 240};
  /// Gaps between cells in reference units (x between columns, y between rows).
  engine::Vec2 spacing{20, 20};

  /// Places the children now; also done every frame.
  void Arrange();

 protected:
  void Update() override;
};

}  // namespace game
