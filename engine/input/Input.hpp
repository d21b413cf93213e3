#pragma once
#include <array>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/platform/InputQueue.hpp"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen; positions in pixels, origin at the bottom-left corner.
struct Touch {
  int fingerId = 0;
  Vec2 position{0};
  TouchPhase phase = TouchPhase::Began;
  /// Went down this frame. Unlike the Began phase it stays true when the finger also lifted (or
  /// was cancelled) within the same frame, so a quick tap is still seen for that one frame.
  bool began = false;
  /// The UI took this finger: it went down over a raycast target (frame step 2). Gameplay
  /// ignores it until it ends; other fingers are not affected.
  bool onUi = false;
};

/// The pointer, touch and key state the game reads each frame. Backends (SDL, or a test's
/// script) queue events through InputQueue at any time; they take effect at the input step of the next frame,
/// so "down this frame" flags hold for exactly one frame. A press and release within one frame shows as down
/// and up with nothing held. The platform's focus changes arrive at the same step.
class InputState : public EngineSystem, public InputQueue {
 public:
  // Event queue, written by backends (see InputQueue) ----------------------------------------
  void QueuePointerMove(Vec2 position) override;
  void QueuePointerDown(Vec2 position, int button = 0) override;
  void QueuePointerUp(Vec2 position, int button = 0) override;
  void QueueTouchBegin(int fingerId, Vec2 position) override;
  void QueueTouchMove(int fingerId, Vec2 position) override;
  void QueueTouchEnd(int fingerId, Vec2 position, bool canceled = false) override;
  void QueueScroll(Vec2 notches) override;
  void QueueKeyDown(Key key) override;
  void QueueKeyUp(Key key) override;

  // Frame state, read by game code ------------------------------------------------------------
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  /// Touch `i` in the order the fingers went down.
  const Touch& GetTouch(int i) const { return touches_[static_cast<size_t>(i)]; }
  bool GetMouseButton(int button) const { return mouse_[Index(button)].held; }
  bool GetMouseButtonDown(int button) const { return mouse_[Index(button)].down; }
  bool GetMouseButtonUp(int button) const { return mouse_[Index(button)].up; }
  Vec2 MousePosition() const { return mousePosition_; }
  /// Whether the UI took the current (or last) press of `button`: it went down over a raycast
  /// target (frame step 2). Stays true until the button is pressed again; gameplay ignores it.
  bool MouseButtonOnUi(int button) const { return mouse_[Index(button)].onUi; }
  bool GetKeyDown(Key key) const { return keys_[static_cast<size_t>(key)].down; }
  bool GetKeyUp(Key key) const { return keys_[static_cast<size_t>(key)].up; }
  bool GetKey(Key key) const { return keys_[static_cast<size_t>(key)].held; }
  /// Wheel notches turned this frame (see InputQueue::QueueScroll); zero when none.
  Vec2 MouseScrollDelta() const { return scroll_; }

  /// False from the input step that saw the game lose the player's attention (window unfocused
  /// or minimised, app in the background) until it comes back; true at start.
  bool HasFocus() const { return hasFocus_; }
  /// Raised at the input step with the new HasFocus() whenever it changes, after this frame's
  /// pointer and key events. Losing focus first lets go of every held button, key and finger
  /// (the window will not hear them lifted), so nothing stays pressed while the player is away.
  Event<bool> FocusChanged;

  /// Marks this frame's press of `button` as the UI's (by the UI event system; see MouseButtonOnUi).
  void TakeMouseButtonForUi(int button) { mouse_[Index(button)].onUi = true; }
  /// Marks the finger `fingerId` that went down this frame as the UI's (by the UI event
  /// system; see Touch::onUi).
  void TakeTouchForUi(int fingerId);

  void Input() override;
  void EndFrame() override;

 private:
  struct Button {
    bool held = false, down = false, up = false;
    bool onUi = false;  // mouse buttons only
  };
  struct Queued {
    enum Kind { Move, Down, Up, TouchBegin, TouchMove, TouchEnd, TouchCancel, Scroll, KeyDown, KeyUp } kind;
    Vec2 position;
    int id;  // button, finger or key
  };
  static size_t Index(int button) { return button >= 0 && button < 3 ? static_cast<size_t>(button) : 0; }
  static void Press(Button& b);
  static void Release(Button& b);
  Touch* FindTouch(int fingerId);
  void ReleaseAll();

  std::vector<Queued> queue_;
  std::vector<Touch> touches_;
  std::array<Button, 3> mouse_{};
  std::array<Button, static_cast<size_t>(Key::Count)> keys_{};
  Vec2 mousePosition_{0};
  Vec2 scroll_{0};
  bool hasFocus_ = true;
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
  static bool MouseButtonOnUi(int b) { return State().MouseButtonOnUi(b); }
  static bool GetKeyDown(Key k) { return State().GetKeyDown(k); }
  static bool HasFocus() { return State().HasFocus(); }
  /// See InputState::FocusChanged; remove the listener when the subscriber is disabled.
  static Event<bool>& FocusChanged() { return State().FocusChanged; }
};

/// The screen the game is shown on, as the platform reports it.
struct Screen {
  static float Width();
  static float Height();
  /// A phone or tablet (Platform::IsMobile) held upright: its screen is taller than wide. The
  /// game is played sideways, so while this holds it asks to be turned and the player counts as
  /// away (Platform::Away::Portrait, taken at the input step like any other cause).
  static bool Portrait();
};

}  // namespace engine
