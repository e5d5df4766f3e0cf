// The timing record of every section and animation: advanced with millisecond time
// stamps, it gives the last frame's length, a clock time that stands still while paused,
// a frames-per-second figure and an optional periodic callback. All times are unsigned
// 32-bit milliseconds and wrap like the tick count.
#pragma once
#include <cstdint>

namespace GlimmerwickGfx {

struct GWFrameClock {
  using Callback = void (*)(GWFrameClock* clock);

  float frameSeconds = 0.0f;   // length of the last tick; 0 while paused
  float rateWindow = 0.0f;     // ms towards the next frames-per-second figure
  float rateFrames = 0.0f;     // frames counted in the current window
  uint8_t paused = 0;
  uint8_t frozen = 0;          // while non-zero, Tick changes nothing
  uint32_t framesPerSecond = 0;
  uint32_t now = 0;            // clock time: elapsed minus paused time
  uint32_t last = 0;           // clock time of the previous tick
  uint32_t start = 0;          // the time given to Reset
  uint32_t pauseStart = 0;     // clock time at the pause; 0 while running
  uint32_t pausedOffset = 0;   // total time spent paused
  uint32_t elapsed = 0;        // sum of stamp differences since Reset, pauses included
  uint32_t lastRaw = 0;        // raw stamp of the previous tick
  uint32_t callbackInterval = 0;
  uint32_t callbackCounter = 0;
  Callback callback = nullptr;

  void Reset(uint32_t t);
  void Tick(uint32_t t);
  void Pause();
  void Resume();
};

}  // namespace GlimmerwickGfx
