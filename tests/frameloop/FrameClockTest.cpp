// Frame clock arithmetic: reset, pause, wrap, frames per second and the callback.
#include <gtest/gtest.h>

#include "engine/framework/GWFrameClock.h"

using GlimmerwickGfx::GWFrameClock;

TEST(FrameClock, ResetThenTick) {
  GWFrameClock c;
  c.Reset(5000);
  EXPECT_FLOAT_EQ(c.frameSeconds, 0.0f);
  EXPECT_EQ(c.now, 5000u);
  c.Tick(5016);
  EXPECT_FLOAT_EQ(c.frameSeconds, 0.016f);
  EXPECT_EQ(c.now, 5016u);
}

TEST(FrameClock, PauseStopsTheClockAndResumeContinuesWithoutAJump) {
  GWFrameClock c;
  c.Reset(0);
  c.Tick(1000);
  c.Pause();
  for (uint32_t t = 1100; t <= 2000; t += 100) {
    c.Tick(t);
    EXPECT_FLOAT_EQ(c.frameSeconds, 0.0f) << t;
    EXPECT_EQ(c.now, 1000u) << t;
  }
  c.Resume();
  c.Tick(2100);
  EXPECT_FLOAT_EQ(c.frameSeconds, 0.1f);
  EXPECT_EQ(c.now, 1100u);
  // A second pause adds to the first.
  c.Pause();
  c.Tick(3000);
  c.Resume();
  c.Tick(3050);
  EXPECT_EQ(c.now, 1150u);
  EXPECT_FLOAT_EQ(c.frameSeconds, 0.05f);
}

TEST(FrameClock, AStampBelowThePreviousRestartsTheRawDifference) {
  GWFrameClock c;
  c.Reset(0xFFFFFF00u);
  c.Tick(0xFFFFFF10u);
  const uint32_t elapsedBefore = c.elapsed;
  c.Tick(0x20u);  // the tick count wrapped
  EXPECT_EQ(c.elapsed, elapsedBefore + 0x20u);
  EXPECT_EQ(c.lastRaw, 0x20u);
}

TEST(FrameClock, SixtyFramesMakeSixtyFramesPerSecond) {
  // Reset's own tick is the first; stamps of about 16.7 ms pass 1000 ms on the 61st.
  GWFrameClock c;
  c.Reset(0);
  for (int i = 1; i < 60; ++i) {
    c.Tick(static_cast<uint32_t>(16.7 * i));
    EXPECT_EQ(c.framesPerSecond, 0u) << i;
  }
  c.Tick(static_cast<uint32_t>(16.7 * 60));
  EXPECT_EQ(c.framesPerSecond, 60u);
  EXPECT_FLOAT_EQ(c.rateWindow, 0.0f);
}

namespace {
int g_Calls = 0;
void CountCall(GWFrameClock*) { ++g_Calls; }
}  // namespace

TEST(FrameClock, CallbackRunsOnTheFirstTickAfterTheIntervalAndSkipsLongFrames) {
  GWFrameClock c;
  c.callback = CountCall;
  c.callbackInterval = 1000;
  g_Calls = 0;
  c.Reset(0);  // counter 0 < 1000: the reset tick only counts
  uint32_t t = 0;
  int ticks = 0;
  while (g_Calls == 0 && ticks < 100) {
    t += 16;
    c.Tick(t);
    ++ticks;
  }
  // 62 frames of 16 ms bring the counter to 992, the 63rd to 1008, the 64th fires.
  EXPECT_EQ(ticks, 64);
  EXPECT_EQ(c.callbackCounter, 0u);
  c.Tick(t + 1500);  // longer than a second: neither counts nor fires
  EXPECT_EQ(c.callbackCounter, 0u);
  EXPECT_EQ(g_Calls, 1);
}
