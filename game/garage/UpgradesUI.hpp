#pragma once
#include <optional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "game/garage/Progress.hpp"
#include "game/garage/UpgradeTypes.hpp"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class Weapons;
struct UpgradeItem;

/// One upgrade panel of the garage screen: price, level and an animated bar for one kind and the
/// shown gun, and a button that buys a level of an owned gun. Listens to the garage's results
/// while enabled.
class UpgradesUI : public engine::Component {
 public:
  UpgradeTypes TypeOfUpgrade = UpgradeTypes::Range;
  engine::Ref<engine::Button> UpgradeButton;   // optional
  engine::Ref<engine::Image> ProgressBar;      // optional, a filled image
  engine::Ref<engine::Text> PriceText;         // optional
  engine::Ref<engine::Text> TitleText;         // optional; its text comes with the scene
  engine::Ref<engine::Text> CurrentLevelText;  // optional; shows the level plus one
  /// Shown, and the button made non-interactable, while the gun on display is not owned;
  /// optional.
  engine::Ref<engine::GameObject> LockedNotice;

  /// Binds the panel to the garage (once each) and redraws it; nothing while no garage is known.
  void Refresh();
  /// The bar's running animation; empty before the first redraw with a bar and after disabling.
  const std::optional<Progress>& BarAnimation() const { return progress; }

 protected:
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  void OnUpgrade(bool isOkay, const std::string& reason, UpgradeItem& item);

  std::optional<Progress> progress;
  engine::Ref<Weapons> _Garage;
  engine::Ref<Weapons> listeningTo;  // the garage whose results reach OnUpgrade
  engine::Event<>::Token listenToken = 0;
  bool buttonBound = false;
};

}  // namespace game
