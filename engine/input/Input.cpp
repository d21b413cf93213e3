#include "engine/input/Input.hpp"

#include <algorithm>

#include "engine/platform/Platform.hpp"

namespace engine {

void InputState::QueuePointerMove(Vec2 p) { queue_.push_back({Queued::Move, p, 0}); }
void InputState::QueuePointerDown(Vec2 p, int b) { queue_.push_back({Queued::Down, p, b}); }
void InputState::QueuePointerUp(Vec2 p, int b) { queue_.push_back({Queued::Up, p, b}); }
void InputState::QueueTouchBegin(int id, Vec2 p) { queue_.push_back({Queued::TouchBegin, p, id}); }
void InputState::QueueTouchMove(int id, Vec2 p) { queue_.push_back({Queued::TouchMove, p, id}); }
void InputState::QueueTouchEnd(int id, Vec2 p, bool canceled) {
  queue_.push_back({canceled ? Queued::TouchCancel : Queued::TouchEnd, p, id});
}
void InputState::QueueScroll(Vec2 notches) { queue_.push_back({Queued::Scroll, notches, 0}); }
void InputState::QueueKeyDown(Key k) { queue_.push_back({Queued::KeyDown, {}, static_cast<int>(k)}); }
void InputState::QueueKeyUp(Key k) { queue_.push_back({Queued::KeyUp, {}, static_cast<int>(k)}); }

Touch* InputState::FindTouch(int id) {
  for (Touch& t : touches_)
    if (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
  return nullptr;
}

// Also a finger that lifted again within the frame: a tap on a button is the UI's too.
void InputState::TakeTouchForUi(int id) {
  for (Touch& t : touches_)
    if (t.fingerId == id && t.began) t.onUi = true;
}

void InputState::Input() {
  // Fingers lifted last frame are gone; the others stand still until an event says otherwise.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.began = false;
  }
  for (const Queued& q : queue_) {
    switch (q.kind) {
      case Queued::Move:
        mousePosition_ = q.position;
        break;
      case Queued::Down:
        mousePosition_ = q.position;
        Press(mouse_[Index(q.id)]);
        break;
      case Queued::Up:
        mousePosition_ = q.position;
        Release(mouse_[Index(q.id)]);
        break;
      case Queued::TouchBegin:
        touches_.push_back({q.id, q.position, TouchPhase::Began, true});
        break;
      case Queued::TouchMove:
        if (Touch* t = FindTouch(q.id)) {
          t->position = q.position;
          if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        }
        break;
      case Queued::TouchEnd:
      case Queued::TouchCancel:
        if (Touch* t = FindTouch(q.id)) {
          t->position = q.position;
          t->phase = q.kind == Queued::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
        }
        break;
      case Queued::Scroll:
        scroll_ += q.position;
        break;
      case Queued::KeyDown:
        Press(keys_[static_cast<size_t>(q.id)]);
        break;
      case Queued::KeyUp:
        Release(keys_[static_cast<size_t>(q.id)]);
        break;
    }
  }
  queue_.clear();

  // A phone held upright is a cause of being away of its own, read off the screen each frame.
  Platform& platform = Engine::Current().GetPlatform();
  if (const bool portrait = Screen::Portrait(); platform.IsAway(Platform::Away::Portrait) != portrait)
    platform.NotifyAway(Platform::Away::Portrait, portrait);
  // Listeners run once the queue is empty, so that input they queue belongs to the next frame.
  for (const bool focused : platform.TakeFocusChanges()) {
    if (focused == hasFocus_) continue;
    hasFocus_ = focused;
    if (!focused) ReleaseAll();
    FocusChanged.Invoke(focused);
  }
}

// A press of a held button, or a release of a free one, makes no new edge.
void InputState::Press(Button& b) {
  if (!b.held) b.onUi = false;  // a new press: the UI has yet to take it
  b.down = !b.held || b.down;
  b.held = true;
}

void InputState::Release(Button& b) {
  b.up = b.held || b.up;
  b.held = false;
}

void InputState::ReleaseAll() {
  for (Button& b : mouse_) Release(b);
  for (Button& k : keys_) Release(k);
  for (Touch& t : touches_)
    if (t.phase != TouchPhase::Ended) t.phase = TouchPhase::Canceled;
}

void InputState::EndFrame() {
  for (Button& b : mouse_) b.down = b.up = false;
  for (Button& k : keys_) k.down = k.up = false;
  scroll_ = Vec2{0};
}

float Screen::Width() { return Engine::Current().GetPlatform().ScreenSize().x; }
float Screen::Height() { return Engine::Current().GetPlatform().ScreenSize().y; }
bool Screen::Portrait() {
  const Platform& platform = Engine::Current().GetPlatform();
  return platform.IsMobile() && platform.ScreenSize().y > platform.ScreenSize().x;
}

}  // namespace engine
