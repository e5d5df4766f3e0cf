// The lifetime record of a particle plug-in: a new particle lives minimum + range x r ticks,
// r uniform in [0, 1].
#pragma once

namespace GlimmerwickGfx {

class GWParticleSystemPlugin;

struct GWParticleLife {
  float lifetimeMinimum = 0.0f;
  float lifetimeRange = 0.0f;
  GWParticleSystemPlugin* owner = nullptr;
};

}  // namespace GlimmerwickGfx
