#include "backends/web/WebInput.hpp"

#include <emscripten/html5.h>

#include <optional>
#include <string_view>

#include "backends/web/WebPlatform.hpp"
#include "engine/platform/InputQueue.hpp"

namespace engine {
namespace {

std::optional<Key> KeyOf(std::string_view key) {
  if (key == "Escape" || key == "GoBack" || key == "BrowserBack") return Key::Escape;
  if (key == " ") return Key::Space;
  if (key == "Enter") return Key::Enter;
  if (key == "ArrowLeft") return Key::Left;
  if (key == "ArrowRight") return Key::Right;
  if (key == "ArrowUp") return Key::Up;
  if (key == "ArrowDown") return Key::Down;
  if (key == "a" || key == "A") return Key::A;
  if (key == "d" || key == "D") return Key::D;
  if (key == "p" || key == "P") return Key::P;
  return std::nullopt;
}

// The browser numbers buttons left 0, middle 1, right 2; the game reads left 0, right 1, middle 2.
std::optional<int> ButtonOf(unsigned short b) {
  switch (b) {
    case 0:
      return 0;
    case 1:
      return 2;
    case 2:
      return 1;
    default:
      return std::nullopt;
  }
}

// Into the drawable size the next frame has (the canvas is fitted at its start, before its input
// step), so a press between a resize or a quality change and that frame lands where it was made.
Vec2 CanvasPixels(long x, long y) {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(WebPlatform::kCanvas, &cssW, &cssH);
  return WebInput::ToPixels({static_cast<float>(x), static_cast<float>(y)},
                            {static_cast<float>(cssW), static_cast<float>(cssH)}, WebPlatform::FittedSize());
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
  InputQueue& input = *static_cast<WebInput*>(self)->input;
  const Vec2 p = CanvasPixels(e->targetX, e->targetY);
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    input.QueuePointerMove(p);
    return EM_FALSE;
  }
  const std::optional<int> button = ButtonOf(e->button);
  if (!button) return EM_FALSE;
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN)
    input.QueuePointerDown(p, *button);
  else
    input.QueuePointerUp(p, *button);
  return EM_TRUE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* self) {
  // One notch is about 100 CSS pixels of scrolling (deltaY > 0: towards the player).
  const float perNotch = e->deltaMode == DOM_DELTA_PIXEL  ? 100.0f
                         : e->deltaMode == DOM_DELTA_LINE ? 3.0f
                                                          : 1.0f;
  static_cast<WebInput*>(self)->input->QueueScroll(
      {static_cast<float>(e->deltaX) / perNotch, -static_cast<float>(e->deltaY) / perNotch});
  return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
  InputQueue& input = *static_cast<WebInput*>(self)->input;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    const Vec2 p = CanvasPixels(t.targetX, t.targetY);
    const int id = static_cast<int>(t.identifier);
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART:
        input.QueueTouchBegin(id, p);
        break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE:
        input.QueueTouchMove(id, p);
        break;
      default:
        input.QueueTouchEnd(id, p, type == EMSCRIPTEN_EVENT_TOUCHCANCEL);
        break;
    }
  }
  // Taken, so the browser neither scrolls nor makes mouse events of the touches.
  return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
  const std::optional<Key> key = KeyOf(e->key);
  if (!key) return EM_FALSE;
  if (e->repeat) return EM_TRUE;
  InputQueue& input = *static_cast<WebInput*>(self)->input;
  if (type == EMSCRIPTEN_EVENT_KEYDOWN)
    input.QueueKeyDown(*key);
  else
    input.QueueKeyUp(*key);
  return EM_TRUE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* self) {
  static_cast<WebInput*>(self)->platform->NotifyFocus(type == EMSCRIPTEN_EVENT_FOCUS);
  return EM_FALSE;
}

// A hidden page (another tab, the phone's home screen) may be frozen right after: told at once.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
  static_cast<WebInput*>(self)->platform->NotifyAway(Platform::Away::Background, e->hidden != 0);
  return EM_FALSE;
}

}  // namespace

Vec2 WebInput::ToPixels(Vec2 css, Vec2 cssSize, Vec2 drawable) {
  const float sx = cssSize.x > 0 ? drawable.x / cssSize.x : 1;
  const float sy = cssSize.y > 0 ? drawable.y / cssSize.y : 1;
  return {(css.x + 0.5f) * sx, drawable.y - (css.y + 0.5f) * sy};
}

void WebInput::Start(InputQueue& queue, Platform& owner) {
  input = &queue;
  platform = &owner;
  const char* canvas = WebPlatform::kCanvas;
  emscripten_set_mousedown_callback(canvas, this, EM_TRUE, OnMouse);
  // Up and moves from the whole page: a press that leaves the canvas still ends.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(canvas, this, EM_TRUE, OnMouse);
  emscripten_set_wheel_callback(canvas, this, EM_TRUE, OnWheel);
  emscripten_set_touchstart_callback(canvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(canvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(canvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, OnTouch);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnFocus);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnFocus);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
}

void WebInput::Stop() {
  if (!input) return;
  emscripten_html5_remove_all_event_listeners();
  input = nullptr;
  platform = nullptr;
}

}  // namespace engine
