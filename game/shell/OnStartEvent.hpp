#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/scene/EventList.hpp"

namespace game {

/// Fires its event list once, a fixed or randomly chosen delay after its first frame.
class OnStartEvent : public engine::Component {
 public:
  bool RandomDelay = false;
  float Delay = 0;            // seconds
  std::vector<float> Delays;  // seconds; one is picked when RandomDelay is set
  engine::EventList OnStart;

 protected:
  void Start() override;

 private:
  engine::Routine Run();
};

}  // namespace game
