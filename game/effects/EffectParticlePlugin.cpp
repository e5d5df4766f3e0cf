// Filling a plug-in's records from its constants.
#include "game/effects/EffectParticlePlugin.h"

#include <new>

#include "game/effects/EffectPlugins.h"

namespace PSys {

using namespace GlimmerwickGfx;

// The row is kept by reference, not copied, so it has to outlive the plug-in; rows of the static
// table do.
EffectParticlePlugin::EffectParticlePlugin(const EffectPluginConstants& constants) : constants_(constants) {
  // The records' defaults and owners come from the base; the counts are 1 each.
  emitter.start = constants.start;
  emitter.end = constants.end;
  // Both modes' fields are copied whatever the mode. Rate() leaves spanCount 0 and Span() leaves
  // rate and maxCount 0, and the flag below tells them apart.
  emitter.rateModeCount = constants.emission.maxCount;
  emitter.rate = constants.emission.rate;
  emitter.spanCount = constants.emission.spanCount;
  if (constants.emission.rateMode) emitter.flags |= GW_EMITTER_RATE_MODE;

  layer.drawIndex = 0;
  layer.SetMaterialName(constants.material);

  shape.kind = constants.shapeKind;

  // Bits are added to those the base has set, so a row cannot clear one by leaving it out.
  look.flags |= constants.lookFlags;
  for (int c = 0; c < 3; ++c) {
    look.startColour[c] = constants.startColour[c];
    look.endColour[c] = constants.endColour[c];
  }
  look.colourKeyStart = 0.0f;
  look.colourKeyEnd = 1.0f;
  look.endSize = GWVector3(constants.endSize, constants.endSize, constants.endSize);
  look.endSizeRange = GWVector3(constants.endSizeRange, constants.endSizeRange, constants.endSizeRange);
  look.startSize = GWVector3(constants.startSize, constants.startSize, constants.startSize);
  look.startSizeRange =
      GWVector3(constants.startSizeRange, constants.startSizeRange, constants.startSizeRange);
  look.sizeKeyStart = 0.0f;
  look.sizeKeyEnd = 1.0f;
  look.startAlpha = constants.startAlpha;
  // Up from 0 to the peak, then down to 0 at the end of the life; the table build makes the
  // rise end where the fall starts.
  look.alphaKeys[0] = 0.0f;
  // With peakKey 0.02 and a lifetime of 4800 ticks, the alpha peaks 96 ticks after birth.
  look.alphaKeys[1] = constants.peakKey;
  look.alphaKeys[2] = constants.peakKey;
  look.alphaKeys[3] = 1.0f;
  look.startAngle = constants.startAngle;
  look.endAngle = constants.endAngle;
  look.startAngleRange = 0.0f;
  look.spinFactor = 1.0f;
  look.spinFactorVariation = constants.factorRange;
  look.spinKeyStart = 0.0f;
  look.spinKeyEnd = 1.0f;
  // Has to follow the assignments to `look`, because the tables are built from those values.
  BuildRandomTables(&look);

  velocity.kind = constants.motion.kind;
  velocity.speedMinimum = constants.motion.speed;
  velocity.speedRange = constants.motion.speedRange;
  velocity.coneAngle = constants.motion.cone;

  // With no range, a particle born as the window closes lives exactly this long past `end`.
  life.lifetimeMinimum = constants.lifetime;
  life.lifetimeRange = 0.0f;
}

GWParticleSystemPlugin* CreatePlugin(PluginId id) {
  switch (id) {
// Each listed name needs a class of that name plus _ParticleSystemPlugin in the global namespace.
#define GW_EFFECT_PLUGIN_CREATE(name) \
  case PluginId::name:                \
    return new (std::nothrow)::name##_ParticleSystemPlugin();
    GW_EFFECT_PLUGINS(GW_EFFECT_PLUGIN_CREATE)
#undef GW_EFFECT_PLUGIN_CREATE
    case PluginId::Count:
      break;
  }
  // Reached for Count and for values outside the enum.
  return nullptr;
}

}  // namespace PSys
