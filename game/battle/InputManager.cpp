#include "game/battle/InputManager.hpp"

#include <algorithm>

#include "engine/core/Platform.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace game {

ENGINE_COMPONENT(InputManager) {}

struct InputManagerReset {
  InputManagerReset() {
    engine::Engine::OnReset([] {
      InputManager::currentInput = 0;
      InputManager::attack = false;
    });
  }
};
[[maybe_unused]] static const InputManagerReset reset;

void InputManager::Start() { screenCenterX = engine::Screen::Width() * 0.5f; }

void InputManager::Update() {
  const bool mobile = engine::Engine::Current().GetPlatform().IsMobile();
  if (mobile) {
    if (engine::Input::TouchCount() > 0) {
      const engine::Touch& t = engine::Input::GetTouch(0);
      if (t.phase == engine::TouchPhase::Ended) {
        isTouching = false;
      } else if (t.phase == engine::TouchPhase::Began) {
        isTouching = true;
        touchStartPosition = t.position;
      }
    }
  } else if (engine::Input::GetMouseButtonDown(0)) {
    isMouseDown = true;
  } else if (engine::Input::GetMouseButtonUp(0)) {
    isMouseDown = false;
  }

  const bool held = mobile ? isTouching : isMouseDown;
  const float x = mobile ? touchStartPosition.x : engine::Input::MousePosition().x;
  currentInput =
      held && screenCenterX > 0 ? std::clamp((x - screenCenterX) / screenCenterX, -1.0f, 1.0f) : 0.0f;
  attack = held;
}

}  // namespace game
