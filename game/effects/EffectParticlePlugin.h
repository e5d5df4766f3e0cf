// The emitter plug-in of every game effect: the engine's single-set plug-in with its
// records filled from one row of constants. The named plug-in classes (EffectPlugins.h)
// are this class over their own row.
#pragma once

#include "engine/gfx/GWSingleSetParticlePlugin.h"
#include "game/effects/EffectPluginConstants.h"

namespace PSys {

class EffectParticlePlugin : public GlimmerwickGfx::GWSingleSetParticlePlugin {
 public:
  // Records filled from the row, the look's random tables built from them.
  explicit EffectParticlePlugin(const EffectPluginConstants& constants);

  // The row it was made from.
  const EffectPluginConstants& Constants() const { return constants_; }

 private:
  const EffectPluginConstants& constants_;
};

// A new plug-in of the named class, or null when none could be allocated.
GlimmerwickGfx::GWParticleSystemPlugin* CreatePlugin(PluginId id);

}  // namespace PSys
