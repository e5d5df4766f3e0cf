// Time: the millisecond tick count the frame clocks read, and sleeping.
#pragma once
#include <cstdint>

namespace GlimmerwickPlatform {

// Monotonic milliseconds, wrapping at 2^32. Under GW_FIXED_STEP_MS it advances by
// exactly the step each presented frame instead of following the clock.
uint32_t GWGetTickCount();

void GWSleep(uint32_t ms);

}  // namespace GlimmerwickPlatform
