/*
 * Plays a list of clicks into the input queue, one object at a time. Each click takes two calls of
 * Drive: one presses once the object can be hit, the next releases, so the engine can tick in
 * between.
 */
#include "app/ScriptedClicks.hpp"

#include <algorithm>
#include <string_view>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"

namespace app {

engine::GameObject* ScriptedClicks::Resolve(engine::Engine& engine, const std::string& path) {
  engine::Transform* at = nullptr;
  size_t from = 0;
  while (from < path.size() && path[from] == '/') {
    // For "/A/B" the first pass reads "A" and moves from to 2, the second reads "B" and ends at 4,
    // the path's size.
    const size_t end = std::min(path.find('/', from + 1), path.size());
    const std::string_view name = std::string_view(path).substr(from + 1, end - from - 1);
    if (!at) {
      for (engine::GameObject* root : engine.ActiveScene().Roots())
        if (root->Name() == name) at = &root->GetTransform();
    } else {
      at = at->Find(name);
    }
    if (!at) return nullptr;
    from = end;
  }
  return at && from == path.size() ? &at->Owner() : nullptr;
}

void ScriptedClicks::Drive(engine::Engine& engine) {
  if (next_ >= paths_.size()) return;
  engine::InputState& input = engine.System<engine::InputState>();
  // Releases where the press was made, even if the object has since moved or gone. Only now does
  // the path leave Pending.
  if (pressed_) {
    input.QueuePointerUp(pressedAt_);
    pressed_ = false;
    ++next_;
    return;
  }
  engine::GameObject* target = Resolve(engine, paths_[next_]);
  if (!target || !target->ActiveInHierarchy()) return;
  const engine::Vec2 centre = engine::RectTransform::ScreenRectOf(*target).Center();
  // A splash, a fade or a popup over the button takes the press instead: wait until it is gone.
  engine::GameObject* top = engine.System<engine::UiSystem>().Raycast(centre);
  // A hit on a descendant, such as a button's label, counts as the target.
  if (!top || !(top == target || top->GetTransform().IsChildOf(target->GetTransform()))) return;
  input.QueuePointerMove(centre);
  input.QueuePointerDown(centre);
  pressed_ = true;
  pressedAt_ = centre;
}

}  // namespace app
