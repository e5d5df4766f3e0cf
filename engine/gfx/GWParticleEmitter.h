// The emitter record of a particle plug-in: when a system emits, in rate mode (a steady
// number a second) or span mode (a fixed number spread evenly over the emission span).
// Times are particle ticks after the system's start base.
#pragma once
#include <cstdint>

namespace GlimmerwickGfx {

class GWParticleSystemPlugin;

// Emitter flags.
constexpr uint32_t GW_EMITTER_RATE_MODE = 0x1;
constexpr uint32_t GW_EMITTER_RESTART_CLEARED = 0x2;  // cleared by a restart, set nowhere
constexpr uint32_t GW_EMITTER_STOPPED = 0x4;          // emits nothing more until a restart

struct GWParticleEmitter {
  uint32_t flags = 0;
  float start = 0.0f;  // emission begins this many ticks after the start base
  float end = 0.0f;    // and ends this many
  // Rate mode: the emission index runs from 0 up to this count.
  uint32_t rateModeCount = 0;
  // Span mode: evenly spaced emission times over the span, both ends included.
  float spanCount = 0.0f;
  float spare = 0.0f;  // set to 0 by a restart; nothing reads it
  float rate = 0.0f;   // rate mode: emissions a second of particle time
  // The centre tick of the last emission window processed; 0 before any.
  uint32_t lastWindow = 0;
  GWParticleSystemPlugin* owner = nullptr;
};

}  // namespace GlimmerwickGfx
