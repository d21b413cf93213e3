/*
 * Adds a listener that quits the application to the button on the same object, once however often
 * it is enabled.
 */
#include "game/shell/QuitButton.hpp"

#include <functional>

#include "engine/core/Application.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/Button.hpp"

namespace game {

ENGINE_COMPONENT(QuitButton) {}

engine::Button* QuitButton::_Button() const { return GetComponent<engine::Button>(); }

void QuitButton::OnEnable() {
  if (bound) return;
  engine::Button* button = _Button();
  if (!button) return;
  static const std::function<void()> quit = [] { engine::Application::Quit(); };
  button->onClick.AddListener(quit);
  // Set last, so an object without a button is tried again at its next enabling.
  bound = true;
}

}  // namespace game
