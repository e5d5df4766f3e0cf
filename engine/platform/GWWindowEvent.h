// The engine's own window events: what the window procedure consumes, whether they
// come from the window system or from a GW_SCRIPT file.
#pragma once
#include <cstdint>

namespace GlimmerwickPlatform {

enum class GWWindowEventKind : uint8_t {
  None,
  Quit,
  Minimised,
  Restored,
  Shown,
  KeyDown,
  KeyUp,
  MouseMove,
  ButtonDown,
  ButtonUp,
  Wheel,
};

enum class GWKey : uint8_t { Other, Escape, Left, Right, Up, Down, Space, F1, F2 };

enum class GWMouseButton : uint8_t { None, Left, Middle, Right };

// One unit of wheel motion, as the window system counts a notch.
constexpr int kGWWheelNotch = 120;

struct GWWindowEvent {
  GWWindowEventKind kind = GWWindowEventKind::None;
  GWKey key = GWKey::Other;
  GWMouseButton button = GWMouseButton::None;
  bool touch = false;   // a mouse event synthesised from touch input
  int x = 0;            // window pixels from the top left
  int y = 0;
  int wheelDelta = 0;   // signed, kGWWheelNotch per notch, positive away from the user

  bool operator==(const GWWindowEvent& o) const {
    return kind == o.kind && key == o.key && button == o.button && touch == o.touch && x == o.x &&
           y == o.y && wheelDelta == o.wheelDelta;
  }
  bool operator!=(const GWWindowEvent& o) const { return !(*this == o); }
};

// The fields of a window-system event that the translation reads, copied verbatim
// (numeric values of the window system's own constants) so that the translation is a
// pure function a test can drive with a table.
struct GWRawEvent {
  uint32_t type = 0;         // event type
  uint8_t windowEvent = 0;   // for window events: which one
  int32_t keycode = 0;       // for key events
  uint8_t repeat = 0;        // key auto-repeat
  int32_t x = 0;             // mouse position, or wheel x
  int32_t y = 0;             // mouse position, or wheel y
  uint8_t button = 0;        // 1 left, 2 middle, 3 right
  uint32_t which = 0;        // mouse instance; touch-synthesised events carry a marker
  uint32_t wheelDirection = 0;  // 1 when the wheel's sense is flipped
};

// Translates one raw event. Returns false for events the engine does not use.
// Wheel events carry no position; the window reports the last pointer position instead.
bool GWTranslateEvent(const GWRawEvent& raw, GWWindowEvent& out);

}  // namespace GlimmerwickPlatform
