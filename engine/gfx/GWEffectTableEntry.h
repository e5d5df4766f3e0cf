// An entry of an effect table: the name of a particle-system node under the effect's dummy,
// the plug-in that drives it, and the system once the table is started. A table is a
// contiguous array of entries ended by one whose three fields are null.
#pragma once

namespace GlimmerwickGfx {

class GWParticleSystem;
class GWParticleSystemPlugin;

struct GWEffectTableEntry {
  const char* systemName = nullptr;          // null ends the table
  GWParticleSystemPlugin* plugin = nullptr;  // an entry without one is never bound
  GWParticleSystem* system = nullptr;        // bound by StartEffectTable, cleared by DetachEffectTable
};

}  // namespace GlimmerwickGfx
