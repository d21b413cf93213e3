/*
 * Lays out child objects as a centred grid and shrinks it to fit the parent's rect. Arrange works
 * from scratch each frame, so children added, hidden or destroyed change the grid without any call
 * from outside. It keeps nothing between runs.
 */
#include "game/missions/MissionTilesLayout.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/RectTransform.hpp"

namespace game {

ENGINE_COMPONENT(MissionTilesLayout) {
  info_->fields.push_back(
      {"columns", [](void* o, const engine::Json& j, engine::LoadContext& ctx, const std::string& path) {
         // Read by hand rather than with Field so that values below 1 are reported at load;
         // Arrange divides by columns.
         int n = 0;
         engine::FieldCodec<int>::Read(n, j, ctx, path);
         if (n < 1) ctx.Fail(path, "must be 1 or more");
         static_cast<MissionTilesLayout*>(o)->columns = n;
       }});
  Field("cellSize", &MissionTilesLayout::cellSize);
  Field("spacing", &MissionTilesLayout::spacing);
  Method("Arrange", &MissionTilesLayout::Arrange);
}

void MissionTilesLayout::Update() { Arrange(); }

void MissionTilesLayout::Arrange() {
  std::vector<engine::GameObject*> cells;
  for (engine::Transform* child : GetTransform().Children()) {
    engine::GameObject& o = child->Owner();
    if (o.ActiveSelf() && !o.PendingDestroy()) cells.push_back(&o);
  }
  if (cells.empty()) return;
  const int count = static_cast<int>(cells.size());
  // Rounds up: 5 cells in 4 columns give (5 + 3) / 4 = 2 rows.
  const int rows = (count + columns - 1) / columns;
  const engine::Vec2 pitch = cellSize + spacing;
  // Centred on all columns, not on the cells so far, so that a grid filling up does not shift.
  const engine::Vec2 grid(static_cast<float>(columns) * pitch.x - spacing.x,
                          static_cast<float>(rows) * pitch.y - spacing.y);
  const engine::Vec2 room = engine::RectTransform::FrameOf(Owner()).size;
  // Starting at 1 means the grid is never enlarged. Four default columns are 4 * 250 - 20 = 980
  // wide, so a room 490 wide gives 0.5.
  float fit = 1;
  if (grid.x > room.x && grid.x > 0) fit = std::min(fit, room.x / grid.x);
  if (grid.y > room.y && grid.y > 0) fit = std::min(fit, room.y / grid.y);
  for (int i = 0; i < count; ++i) {
    engine::GameObject& cell = *cells[static_cast<size_t>(i)];
    engine::RectTransform* rect = cell.GetComponent<engine::RectTransform>();
    if (!rect) rect = &cell.AddComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 1};
    rect->sizeDelta = cellSize;
    const int column = i % columns, row = i / columns;
    // With 4 columns and a pitch of 250, x runs -375, -125, 125, 375.
    const float x = (static_cast<float>(column) - static_cast<float>(columns - 1) * 0.5f) * pitch.x;
    const float y = -static_cast<float>(row) * pitch.y;
    // Position and scale take the same factor, so the gaps shrink along with the cells.
    rect->SetAnchoredPosition(engine::Vec2(x, y) * fit);
    cell.GetTransform().SetLocalScale({fit, fit, 1});
  }
}

}  // namespace game
