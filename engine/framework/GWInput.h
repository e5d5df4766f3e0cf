// The input state that the window procedure fills and every section consumes.
#pragma once
#include <cstdint>

namespace GlimmerwickFramework {

enum GWPointerPhase : uint32_t {
  GW_POINTER_IDLE = 0,
  GW_POINTER_PRESSED = 1,
  GW_POINTER_CLICK = 2,   // released: a click to be handled
  GW_POINTER_DRAG = 3,
  GW_POINTER_WHEEL = 4,   // wheel or zoom step
};

enum GWKeyCode : uint32_t {
  GW_KEY_NONE = 0,
  GW_KEY_ESCAPE = 1,
  GW_KEY_LEFT = 2,
  GW_KEY_RIGHT = 3,
  GW_KEY_UP = 4,
  GW_KEY_DOWN = 5,
};

struct GWKeyEvent {
  uint32_t code = 0;
  uint32_t data = 0;
};

struct GWPointerEvent {
  uint32_t button = 0;     // 1 primary, 2 secondary
  float x = 0.0f;          // window pixels from the left
  float rawX = 0.0f;
  float y = 0.0f;          // pixels from the bottom
  float rawY = 0.0f;       // pixels from the top, as the window reports it
  float prevX = 0.0f;
  float prevY = 0.0f;      // from the bottom
  float wheelSteps = 0.0f;
  float holdTime = 0.0f;   // ms the pointer has been dragged
  uint8_t flag = 0;
};

constexpr int kGWKeyQueueSize = 4;

}  // namespace GlimmerwickFramework
