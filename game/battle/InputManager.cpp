#include "game/battle/InputManager.hpp"

#include <algorithm>

#include "engine/input/Input.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace game {

ENGINE_COMPONENT(InputManager) {}

namespace {
float currentInput = 0;
bool attack = false;
const engine::StaticReset reset([] {
  currentInput = 0;
  attack = false;
});
}  // namespace

float InputManager::CurrentInput() { return currentInput; }
bool InputManager::Attack() { return attack; }

// Held state is read from this frame's input, never latched from edges alone: a press and
// release within one frame shows both edges, and a latch would keep the character firing.
bool InputManager::ReadTouch() {
  // The first finger counts, leaving out those the UI took: a thumb on the pause button does not
  // keep the other hand from playing.
  const engine::Touch* first = nullptr;
  for (int i = 0; i < engine::Input::TouchCount() && !first; ++i)
    if (!engine::Input::GetTouch(i).onUi) first = &engine::Input::GetTouch(i);
  if (!first) {
    isTouching = false;
    return false;
  }
  const engine::Touch& t = *first;
  if (t.began) {
    touchStartPosition = t.position;
    touchFingerId = t.fingerId;
  }
  const bool lifted = t.phase == engine::TouchPhase::Ended;
  const bool down = !lifted && t.phase != engine::TouchPhase::Canceled;
  // A finger that moves up to index 0 when the first one lifts is no new touch.
  isTouching = down && (t.began || (isTouching && t.fingerId == touchFingerId));
  return isTouching || (t.began && lifted);
}

// A press that began over the UI stays the UI's while it is held, wherever the pointer goes.
bool InputManager::ReadMouse() {
  const bool mine = !engine::Input::MouseButtonOnUi(0);
  isMouseDown = mine && engine::Input::GetMouseButton(0);
  return isMouseDown || (mine && engine::Input::GetMouseButtonDown(0));
}

void InputManager::Update() {
  // The window may be resized at any time; phones keep one width.
  screenCenterX = engine::Screen::Width() * 0.5f;
  const bool mobile = engine::Engine::Current().GetPlatform().IsMobile();
  const bool pressed = mobile ? ReadTouch() : ReadMouse();
  const float x = mobile ? touchStartPosition.x : engine::Input::MousePosition().x;
  currentInput =
      pressed && screenCenterX > 0 ? std::clamp((x - screenCenterX) / screenCenterX, -1.0f, 1.0f) : 0.0f;
  attack = pressed;
}

}  // namespace game
