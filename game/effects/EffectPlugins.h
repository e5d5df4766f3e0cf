// The named emitter plug-in classes, one per particle-system node of the game's effects
// (GW_EFFECT_PLUGINS): blood_big_A_ParticleSystemPlugin drives the node "blood_big_A".
// Each is the shared plug-in over its own row of constants.
#pragma once

#include "game/effects/EffectParticlePlugin.h"

#define GW_EFFECT_PLUGIN_CLASS(node)                                                                      \
  class node##_ParticleSystemPlugin : public PSys::EffectParticlePlugin {                                 \
   public:                                                                                                \
    node##_ParticleSystemPlugin() : EffectParticlePlugin(*PSys::PluginConstants(PSys::PluginId::node)) {} \
  };
GW_EFFECT_PLUGINS(GW_EFFECT_PLUGIN_CLASS)
#undef GW_EFFECT_PLUGIN_CLASS
