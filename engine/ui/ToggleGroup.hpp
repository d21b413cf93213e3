#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class Toggle;

/// Keeps at most one of its toggles on (exactly one unless `allowSwitchOff`). Toggles join it
/// through their `group` field while they are enabled.
class ToggleGroup : public Component {
 public:
  /// Whether the toggle that is on may be clicked off, leaving none on.
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  /// The enabled member toggles that are on (one at most, after the first frame).
  std::vector<Toggle*> ActiveToggles() const;
  /// Turns every member off, notifying each one that changes.
  void SetAllTogglesOff();

  /// Called by a member that turned on: turns the other members off.
  void NotifyToggleOn(Toggle& on, bool notify);
  void Register(Toggle& toggle);
  void Unregister(Toggle& toggle);

  /// Fixes the scene's state on the first frame: without allowSwitchOff one member is turned on;
  /// when several are on, all but the first are turned off.
  void Start() override;

 private:
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
