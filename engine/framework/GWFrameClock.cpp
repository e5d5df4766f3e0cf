// Frame clock arithmetic, all in unsigned 32 bits so that it wraps with the tick count.
#include "engine/framework/GWFrameClock.h"

namespace GlimmerwickGfx {

void GWFrameClock::Reset(uint32_t t) {
  frameSeconds = 0.0f;
  rateWindow = 0.0f;
  rateFrames = 0.0f;
  paused = 0;
  frozen = 0;
  pausedOffset = 0;
  elapsed = 0;
  lastRaw = 0;
  now = last = start = t;
  pauseStart = 0;
  callbackCounter = 0;
  Tick(t);
}

void GWFrameClock::Tick(uint32_t t) {
  if (frozen) return;
  if (t < lastRaw) lastRaw = 0;  // the tick count wrapped
  const uint32_t d = t - lastRaw;
  lastRaw = t;
  elapsed += d;
  const uint32_t c = pauseStart != 0 ? pauseStart : elapsed - pausedOffset;
  now = c;
  const uint32_t delta = c - last;
  last = c;
  frameSeconds = static_cast<float>(delta) * 0.001f;
  rateWindow += frameSeconds * 1000.0f;
  if (rateWindow > 1000.0f) {
    framesPerSecond = static_cast<uint32_t>(rateFrames);
    rateFrames = 0.0f;
    rateWindow = 0.0f;
  } else {
    rateFrames += 1.0f;
  }
  // Frames longer than a second (a stall, a debugger) neither count nor fire.
  if (callback && frameSeconds <= 1.0f) {
    if (callbackCounter >= callbackInterval) {
      callback(this);
      callbackCounter = 0;
    } else {
      callbackCounter += static_cast<uint32_t>(frameSeconds * 1000.0f);
    }
  }
}

void GWFrameClock::Pause() {
  if (paused) return;
  frameSeconds = 0.0f;
  paused = 1;
  pauseStart = elapsed - pausedOffset;
}

void GWFrameClock::Resume() {
  if (!paused) return;
  paused = 0;
  pausedOffset = elapsed - pauseStart;
  pauseStart = 0;
}

}  // namespace GlimmerwickGfx
