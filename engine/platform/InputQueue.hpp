#pragma once
#include "engine/core/Math.hpp"

namespace engine {

/// The keys the game reads; a backend maps its own key codes onto these and drops the rest.
enum class Key { Escape, Space, Enter, Left, Right, Up, Down, A, D, P, Count };

/// Where a backend puts the player's input: the engine's input state implements it, and each
/// frame's input step applies what was queued since the last one, in order. Positions are in
/// drawable pixels with the origin at the bottom-left corner. A backend queues events at any
/// time on the main thread; one without a pointer, a touch screen or keys simply never queues
/// those (the safe default: nothing is held, nothing is pressed).
class InputQueue {
 public:
  virtual ~InputQueue() = default;
  /// The pointer moved to `position` without a button change.
  virtual void QueuePointerMove(Vec2 position) = 0;
  /// Mouse button `button` (0 left, 1 right, 2 middle; others read as 0) went down at `position`.
  virtual void QueuePointerDown(Vec2 position, int button = 0) = 0;
  /// Mouse button `button` came up at `position`; queue it even when the pointer left the window.
  virtual void QueuePointerUp(Vec2 position, int button = 0) = 0;
  /// Finger `fingerId` touched the screen; the id names that finger until it ends.
  virtual void QueueTouchBegin(int fingerId, Vec2 position) = 0;
  /// A finger that is down moved; moves of unknown fingers are ignored.
  virtual void QueueTouchMove(int fingerId, Vec2 position) = 0;
  /// A finger lifted, or the system took the touch away (`canceled`: a call came in, a gesture).
  virtual void QueueTouchEnd(int fingerId, Vec2 position, bool canceled = false) = 0;
  /// The mouse wheel turned by `notches` (y > 0: away from the player, which scrolls up; x > 0:
  /// to the right), over wherever the pointer is.
  virtual void QueueScroll(Vec2 notches) = 0;
  /// A key went down; a key the system repeats while held is queued once.
  virtual void QueueKeyDown(Key key) = 0;
  /// A key came up.
  virtual void QueueKeyUp(Key key) = 0;
};

}  // namespace engine
