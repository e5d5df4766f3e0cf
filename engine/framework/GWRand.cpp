// state = state * 214013 + 2531011 (mod 2^32); the draw is bits 16 to 30.
#include "engine/framework/GWRand.h"

namespace GlimmerwickFramework {
namespace {
uint32_t g_state = 1;
}

int GWRand() {
  g_state = g_state * 214013u + 2531011u;
  return static_cast<int>((g_state >> 16) & 0x7FFFu);
}

void GWSeedRand(uint32_t seed) { g_state = seed; }

}  // namespace GlimmerwickFramework
