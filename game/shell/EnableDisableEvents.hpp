#pragma once
#include "engine/core/Component.hpp"
#include "engine/scene/EventList.hpp"

namespace game {

/// Fires onEnableEvent each time its object is shown and onDisableEvent each time it is hidden.
class EnableDisableEvents : public engine::Component {
 public:
  engine::EventList onEnableEvent;
  engine::EventList onDisableEvent;

 protected:
  void OnEnable() override { onEnableEvent.Invoke(); }
  void OnDisable() override { onDisableEvent.Invoke(); }
};

}  // namespace game
