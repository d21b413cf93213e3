#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "game/persistence/Currencies.hpp"

namespace engine {
class Sprite;
}

namespace game {

/// The catalogue details on a gun template: name, picture and price. Enabling it (the garage has
/// just shown this gun's model) redraws every active upgrade panel for the gun now on display.
class Weapon : public engine::Component {
 public:
  std::string ModelName = "GLOK";  // display name; upper-cased it is the gun's storage key
  std::shared_ptr<engine::Sprite> Thumbnail;
  Currencies Currency = Currencies::Money;
  int Price = 100000;  // 0 makes the gun free and unlocked from the start

  /// ModelName upper-cased: the gun's lock key and the head of its upgrade keys.
  std::string ID() const;

 protected:
  void OnEnable() override;
};

/// Upper-cases the ASCII letters of `text` (storage keys are built from designer names).
std::string ToUpper(std::string text);

}  // namespace game
