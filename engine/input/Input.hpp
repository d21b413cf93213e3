#pragma once
#include <array>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen; positions in pixels, origin at the bottom-left corner.
struct Touch {
  int fingerId = 0;
  Vec2 position{0};
  TouchPhase phase = TouchPhase::Began;
};

enum class Key { Escape, Space, Enter, Left, Right, Up, Down, A, D, P, Count };

/// The pointer, touch and key state the game reads each frame. Backends (SDL, or a test's
/// script) queue events at any time; they take effect at the input step of the next frame, so
/// "down this frame" flags hold for exactly one frame.
class InputState : public EngineSystem {
 public:
  // Event queue, written by backends ----------------------------------------------------------
  void QueuePointerMove(Vec2 position);
  void QueuePointerDown(Vec2 position, int button = 0);
  void QueuePointerUp(Vec2 position, int button = 0);
  void QueueTouchBegin(int fingerId, Vec2 position);
  void QueueTouchMove(int fingerId, Vec2 position);
  void QueueTouchEnd(int fingerId, Vec2 position, bool canceled = false);
  void QueueKeyDown(Key key);
  void QueueKeyUp(Key key);

  // Frame state, read by game code ------------------------------------------------------------
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  /// Touch `i` in the order the fingers went down.
  const Touch& GetTouch(int i) const { return touches_[static_cast<size_t>(i)]; }
  bool GetMouseButton(int button) const { return mouse_[Index(button)].held; }
  bool GetMouseButtonDown(int button) const { return mouse_[Index(button)].down; }
  bool GetMouseButtonUp(int button) const { return mouse_[Index(button)].up; }
  Vec2 MousePosition() const { return mousePosition_; }
  bool GetKeyDown(Key key) const { return keys_[static_cast<size_t>(key)].down; }
  bool GetKey(Key key) const { return keys_[static_cast<size_t>(key)].held; }

  void Input() override;
  void EndFrame() override;

 private:
  struct Button {
    bool held = false, down = false, up = false;
  };
  struct Queued {
    enum Kind { Move, Down, Up, TouchBegin, TouchMove, TouchEnd, TouchCancel, KeyDown, KeyUp } kind;
    Vec2 position;
    int id;  // button, finger or key
  };
  static size_t Index(int button) { return button >= 0 && button < 3 ? static_cast<size_t>(button) : 0; }
  Touch* FindTouch(int fingerId);

  std::vector<Queued> queue_;
  std::vector<Touch> touches_;
  std::array<Button, 3> mouse_{};
  std::array<Button, static_cast<size_t>(Key::Count)> keys_{};
  Vec2 mousePosition_{0};
};

/// The running engine's input state and screen.
struct Input {
  static InputState& State() { return Engine::Current().System<InputState>(); }
  static int TouchCount() { return State().TouchCount(); }
  static const Touch& GetTouch(int i) { return State().GetTouch(i); }
  static bool GetMouseButton(int b) { return State().GetMouseButton(b); }
  static bool GetMouseButtonDown(int b) { return State().GetMouseButtonDown(b); }
  static bool GetMouseButtonUp(int b) { return State().GetMouseButtonUp(b); }
  static Vec2 MousePosition() { return State().MousePosition(); }
  static bool GetKeyDown(Key k) { return State().GetKeyDown(k); }
};

/// The screen the game is shown on, as the platform reports it.
struct Screen {
  static float Width();
  static float Height();
};

}  // namespace engine
