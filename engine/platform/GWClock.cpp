// Tick count over CLOCK_MONOTONIC, or over the frame count in a fixed-step run.
#include "engine/platform/GWClock.h"

#include <time.h>

#include "engine/platform/GWAutomation.h"

namespace GlimmerwickPlatform {

// A fixed-step run starts from a non-zero time: clocks treat a zero pause time as
// "not paused", so time 0 must never be a real time stamp.
constexpr uint32_t kFixedStepOrigin = 10000;

uint32_t GWGetTickCount() {
  GWAutomation& a = GWAutomation::Instance();
  if (a.FixedStepMs() != 0) return kFixedStepOrigin + a.Frame() * a.FixedStepMs();
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
  return static_cast<uint32_t>(ms);
}

void GWSleep(uint32_t ms) {
  timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0) {
  }
}

}  // namespace GlimmerwickPlatform
