#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace game {

/// Tells the player that progress is not being saved (the saved game's file cannot take it now; the
/// game keeps it and goes on): shows `Shown` while the storage holds unsaved changes and hides it once
/// they are stored. Belongs on an object that stays active, such as the screen's canvas.
class UnsavedNotice : public engine::Component {
 public:
  engine::Ref<engine::GameObject> Shown;

 protected:
  void Update() override;
};

}  // namespace game
