// The callback through which particle effects report to their owner: event 1 when a table
// is restarted (with the manager clock in ticks), event 3 when it is stopped (time 0). The
// engine ignores the answer. The battle section is one.
#pragma once
#include <cstdint>

namespace GlimmerwickGfx {

struct GWEffectTableEntry;

constexpr uint32_t GW_PARTICLE_EVENT_RESTARTED = 1;
constexpr uint32_t GW_PARTICLE_EVENT_STOPPED = 3;

class GWParticleSystemNotify {
 public:
  virtual ~GWParticleSystemNotify() = default;
  virtual uint32_t OnParticleSystemEvent(uint32_t /*time*/, uint32_t /*event*/,
                                         GWEffectTableEntry* /*table*/) {
    return 0;
  }
};

}  // namespace GlimmerwickGfx
