// The one random generator of the program: a linear congruential generator with the
// classic C runtime's constants, so a seed gives the same draws everywhere.
#pragma once
#include <cstdint>

namespace GlimmerwickFramework {

constexpr int GW_RAND_MAX = 32767;

// Next value from 0 to GW_RAND_MAX.
int GWRand();
void GWSeedRand(uint32_t seed);

}  // namespace GlimmerwickFramework
