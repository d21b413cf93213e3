#pragma once
#include "engine/core/Math.hpp"

namespace engine {

class GameObject;

/// One pointer event as UI handlers see it; positions in screen pixels, origin bottom-left.
struct PointerEvent {
  Vec2 position{0};
  /// Where the pointer went down for the current press.
  Vec2 pressPosition{0};
  /// Movement since the previous event of this press (drag events), in pixels.
  Vec2 delta{0};
  /// Wheel notches turned this frame (scroll events only; y > 0 scrolls up).
  Vec2 scrollDelta{0};
  /// Mouse button (0 = left); 0 for touches.
  int button = 0;
  /// -1 for the mouse, else the touch's finger id.
  int pointerId = -1;
  /// The raycast target under the pointer when the event was made (may be null); valid during
  /// the handler call only.
  GameObject* hit = nullptr;
};

}  // namespace engine
