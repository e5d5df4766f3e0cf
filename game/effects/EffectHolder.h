// The base of the game's effect holders: an effect table of N entries, each naming a
// particle-system node and owning a new plug-in of the class for that node. The entries are
// made in table order (each plug-in draws from the random generator as it is built); the
// engine's holder table takes the systems out of the particle manager and releases the
// plug-ins, in the same order, when the holder goes.
#pragma once
#include <cstdint>

#include "engine/gfx/GWPluginHolder.h"
#include "game/effects/EffectParticlePlugin.h"

namespace PSys {

template <uint32_t N>
class EffectHolder : public GlimmerwickGfx::GWPluginHolderTable<N> {
 protected:
  explicit EffectHolder(const PluginId (&ids)[N]) {
    for (uint32_t i = 0; i < N; ++i) {
      // An entry whose plug-in could not be made stays in the table, unbound: every table
      // operation skips it.
      this->entries[i].systemName = PluginName(ids[i]);
      this->entries[i].plugin = CreatePlugin(ids[i]);
      this->entries[i].system = nullptr;
    }
    this->entries[N] = {};
  }
};

}  // namespace PSys
