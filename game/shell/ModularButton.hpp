#pragma once
#include "engine/ui/Button.hpp"
#include "game/shell/MainMenu.hpp"

namespace game {

/// A button that runs one main menu entry's action; MainMenu fills its fields when it is enabled.
class ModularButton : public engine::Button {
 public:
  engine::Ref<engine::GameObject> MyScreen;
  engine::Ref<MainMenu> _mainRef;
  /// The entry in _mainRef's list; null for a button no menu has set up (a click does nothing).
  const MainMenu::Menues* CurrentMenu = nullptr;
  GameMode Mode = GameMode::FREE;

 protected:
  void OnEnable() override;

 private:
  void OnMenuButtonClick();
  bool bound = false;
};

}  // namespace game
