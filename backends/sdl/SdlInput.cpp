#include "backends/sdl/SdlInput.hpp"

#include <SDL.h>

#include <optional>

#include "engine/platform/InputQueue.hpp"
#include "engine/platform/Platform.hpp"

namespace engine {
namespace {

std::optional<Key> KeyOf(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_a:
      return Key::A;
    case SDLK_d:
      return Key::D;
    case SDLK_p:
      return Key::P;
    default:
      return std::nullopt;
  }
}

// SDL numbers buttons left 1, middle 2, right 3; the game reads left 0, right 1, middle 2.
std::optional<int> ButtonOf(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return std::nullopt;
  }
}

Vec2 FingerToPixels(float x, float y, Vec2 drawable) { return {x * drawable.x, (1 - y) * drawable.y}; }

}  // namespace

Vec2 SdlInput::MouseToPixels(int x, int y, Vec2 window, Vec2 drawable) {
  const float sx = window.x > 0 ? drawable.x / window.x : 1;
  const float sy = window.y > 0 ? drawable.y / window.y : 1;
  // The centre of the point's pixel, so the top row maps just below the drawable's height.
  return {(static_cast<float>(x) + 0.5f) * sx, drawable.y - (static_cast<float>(y) + 0.5f) * sy};
}

void SdlInput::Handle(const SDL_Event& e, InputQueue& input, Platform& platform, Vec2 window, Vec2 drawable) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      platform.Quit();
      break;
    // Keyboard focus and being on screen come and go on their own: X11 without a window manager
    // minimises (unmaps) and restores a window without a word about focus, and a window manager
    // may restore one without focusing it.
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          platform.NotifyFocus(false);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          // Only a window on screen takes the keyboard, whatever came of its restore event.
          platform.NotifyAway(Platform::Away::Minimised, false);
          platform.NotifyFocus(true);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          platform.NotifyAway(Platform::Away::Minimised, true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          platform.NotifyAway(Platform::Away::Minimised, false);
          break;
        default:
          break;
      }
      break;
    // Phones: the app may be frozen right after this, so it is told before, not after.
    case SDL_APP_WILLENTERBACKGROUND:
      platform.NotifyAway(Platform::Away::Background, true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      platform.NotifyAway(Platform::Away::Background, false);
      break;
    case SDL_MOUSEMOTION:
      input.QueuePointerMove(MouseToPixels(e.motion.x, e.motion.y, window, drawable));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (auto b = ButtonOf(e.button.button)) {
        const Vec2 p = MouseToPixels(e.button.x, e.button.y, window, drawable);
        if (e.type == SDL_MOUSEBUTTONDOWN)
          input.QueuePointerDown(p, *b);
        else
          input.QueuePointerUp(p, *b);
      }
      break;
    case SDL_MOUSEWHEEL: {
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      input.QueueScroll(Vec2{static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)} * flip);
      break;
    }
    case SDL_FINGERDOWN:
      input.QueueTouchBegin(static_cast<int>(e.tfinger.fingerId),
                            FingerToPixels(e.tfinger.x, e.tfinger.y, drawable));
      break;
    case SDL_FINGERMOTION:
      input.QueueTouchMove(static_cast<int>(e.tfinger.fingerId),
                           FingerToPixels(e.tfinger.x, e.tfinger.y, drawable));
      break;
    case SDL_FINGERUP:
      input.QueueTouchEnd(static_cast<int>(e.tfinger.fingerId),
                          FingerToPixels(e.tfinger.x, e.tfinger.y, drawable));
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat) break;
      if (auto k = KeyOf(e.key.keysym.sym)) {
        if (e.type == SDL_KEYDOWN)
          input.QueueKeyDown(*k);
        else
          input.QueueKeyUp(*k);
      }
      break;
    default:
      break;
  }
}

}  // namespace engine
