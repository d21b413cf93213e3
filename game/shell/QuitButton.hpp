#pragma once
#include "engine/core/Component.hpp"

namespace engine {
class Button;
}

namespace game {

/// Makes the button on its own object quit the application.
class QuitButton : public engine::Component {
 public:
  /// The button on this object, or nullptr.
  engine::Button* _Button() const;

 protected:
  void OnEnable() override;

 private:
  bool bound = false;
};

}  // namespace game
