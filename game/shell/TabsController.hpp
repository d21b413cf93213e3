#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Button;
}

namespace game {

class TabsController;

/// One tab of a strip: its button and the panel it shows.
struct Tab {
  engine::Ref<engine::Button> tabButton;  // its object's Image is coloured to mark the active tab
  engine::Ref<engine::GameObject> tabPanel;
  engine::Ref<TabsController> controller;  // set on the strip's first frame
  int TabIndex = 0;                        // set on the strip's first frame

  void OnClick();
};

/// A tab strip: one panel shown at a time, its button coloured ActiveColor, the others NormalColor.
class TabsController : public engine::Component {
 public:
  int CurrentActive = 0;
  int ActiveOnStart = 0;
  engine::Color ActiveColor{1, 1, 1, 1};
  engine::Color NormalColor{1, 1, 1, 1};
  std::vector<Tab> Tabs;

  /// Makes tab `index` active; nothing changes when its panel is already shown.
  void SetTab(int index);

 protected:
  void Start() override;
};

}  // namespace game
