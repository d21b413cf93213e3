/*
 * Runs one action per Escape press: takers overwrite a shared slot in turn, and whatever remains
 * is called.
 */
#include "engine/input/BackKey.hpp"

#include "engine/input/Input.hpp"

namespace engine {

Subscription BackKey::Take(std::function<void()> onBack) {
  return takers_.Subscribe(
      [action = std::move(onBack)](std::function<void()>& top) { top = action ? action : [] {}; });
}

void BackKey::Ui() {
  if (!Engine::Current().System<InputState>().GetKeyDown(Key::Escape)) return;
  std::function<void()> top;
  takers_.Invoke(top);
  // Still empty when nobody holds the key.
  if (top) top();
}

}  // namespace engine
