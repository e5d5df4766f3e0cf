// SDL event fields to engine window events: the pure part of the event pump.
#include <SDL2/SDL.h>

#include "engine/platform/GWWindowEvent.h"

namespace GlimmerwickPlatform {
namespace {
// Matches SDL keycodes, which follow the keyboard layout, not physical scancodes. A key outside
// the list becomes Other instead of being dropped, so its press and release still reach the
// caller.
GWKey KeyFromKeycode(int32_t code) {
  switch (code) {
    case SDLK_ESCAPE: return GWKey::Escape;
    case SDLK_LEFT: return GWKey::Left;
    case SDLK_RIGHT: return GWKey::Right;
    case SDLK_UP: return GWKey::Up;
    case SDLK_DOWN: return GWKey::Down;
    case SDLK_SPACE: return GWKey::Space;
    case SDLK_F1: return GWKey::F1;
    case SDLK_F2: return GWKey::F2;
    default: return GWKey::Other;
  }
}

// None marks a button the engine has no use for, such as the side buttons; GWTranslateEvent drops
// the event on seeing it.
GWMouseButton ButtonFromIndex(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return GWMouseButton::Left;
    case SDL_BUTTON_MIDDLE: return GWMouseButton::Middle;
    case SDL_BUTTON_RIGHT: return GWMouseButton::Right;
    default: return GWMouseButton::None;
  }
}
}  // namespace

// Resets out before looking at the type, so fields an event does not set hold their defaults and
// nothing leaks from the previous event. A false return also overwrites out.
bool GWTranslateEvent(const GWRawEvent& raw, GWWindowEvent& out) {
  out = GWWindowEvent{};
  switch (raw.type) {
    case SDL_QUIT:
      out.kind = GWWindowEventKind::Quit;
      return true;
    case SDL_WINDOWEVENT:
      switch (raw.windowEvent) {
        case SDL_WINDOWEVENT_MINIMIZED: out.kind = GWWindowEventKind::Minimised; return true;
        case SDL_WINDOWEVENT_RESTORED: out.kind = GWWindowEventKind::Restored; return true;
        case SDL_WINDOWEVENT_SHOWN: out.kind = GWWindowEventKind::Shown; return true;
        // SDL also queues SDL_QUIT when the last window closes, so one close can yield Quit twice.
        case SDL_WINDOWEVENT_CLOSE: out.kind = GWWindowEventKind::Quit; return true;
        default: return false;
      }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeated key-downs pass through: a held arrow key keeps pressing.
      out.kind = raw.type == SDL_KEYDOWN ? GWWindowEventKind::KeyDown : GWWindowEventKind::KeyUp;
      out.key = KeyFromKeycode(raw.keycode);
      return true;
    case SDL_MOUSEMOTION:
      out.kind = GWWindowEventKind::MouseMove;
      out.x = raw.x;
      out.y = raw.y;
      // SDL marks mouse events it synthesises from touches with this reserved id.
      out.touch = raw.which == SDL_TOUCH_MOUSEID;
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      out.button = ButtonFromIndex(raw.button);
      if (out.button == GWMouseButton::None) return false;
      out.kind = raw.type == SDL_MOUSEBUTTONDOWN ? GWWindowEventKind::ButtonDown
                                                 : GWWindowEventKind::ButtonUp;
      out.x = raw.x;
      out.y = raw.y;
      out.touch = raw.which == SDL_TOUCH_MOUSEID;
      return true;
    case SDL_MOUSEWHEEL: {
      // A purely horizontal scroll has y equal to 0 and gives no event.
      if (raw.y == 0) return false;
      // A flipped wheel reports its values negated, so y = -2 becomes 2 notches.
      int notches = raw.wheelDirection == SDL_MOUSEWHEEL_FLIPPED ? -raw.y : raw.y;
      out.kind = GWWindowEventKind::Wheel;
      out.wheelDelta = notches * kGWWheelNotch;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace GlimmerwickPlatform
