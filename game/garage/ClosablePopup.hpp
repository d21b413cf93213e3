#pragma once
#include "engine/core/Component.hpp"

namespace game {

/// A popup that its own buttons close (the garage shows its popups but never hides them).
class ClosablePopup : public engine::Component {
 public:
  /// Hides the popup's object.
  void Close();
};

}  // namespace game
