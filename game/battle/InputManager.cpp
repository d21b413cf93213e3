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
// One finger steers and fires, followed by its id rather than by its place among the touches:
// a second finger neither moves the steering nor ends the fire, and one still down when the
// steering finger lifts is no new touch (it takes over only by going down again).
bool InputManager::ReadTouch() {
  const engine::Touch* steering = nullptr;
  if (isTouching) {
    for (int i = 0; i < engine::Input::TouchCount() && !steering; ++i)
      if (engine::Input::GetTouch(i).fingerId == touchFingerId) steering = &engine::Input::GetTouch(i);
  } else {
    // A new press: the first finger that went down this frame off the UI (a thumb on the pause
    // button does not keep the other hand from playing), one still held before a quick tap.
    for (int i = 0; i < engine::Input::TouchCount(); ++i) {
      const engine::Touch& t = engine::Input::GetTouch(i);
      if (!t.began || t.onUi || t.phase == engine::TouchPhase::Canceled) continue;
      if (!steering || (steering->phase == engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Ended))
        steering = &t;
    }
    if (steering) touchFingerId = steering->fingerId;
  }
  if (!steering) {
    isTouching = false;
    return false;
  }
  touchPosition = steering->position;
  const bool lifted = steering->phase == engine::TouchPhase::Ended;
  isTouching = !lifted && steering->phase != engine::TouchPhase::Canceled;
  return isTouching || (steering->began && lifted);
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
  const float x = mobile ? touchPosition.x : engine::Input::MousePosition().x;
  currentInput =
      pressed && screenCenterX > 0 ? std::clamp((x - screenCenterX) / screenCenterX, -1.0f, 1.0f) : 0.0f;
  attack = pressed;
}

}  // namespace game
