// The look record of a particle plug-in: colour, alpha, size and spin over a particle's
// life. Every key is a fraction of the particle's lifetime. Colours and alpha are on the
// scale 0 to 255, angles radians. BuildRandomTables (GWParticleSystemPlugin) fills the
// tables from the fields; each particle picks entries of the size and angle tables at birth.
#pragma once
#include <cstdint>

#include "engine/gfx/GWVector3.h"

namespace GlimmerwickGfx {

class GWParticleSystemPlugin;

// Look flags; the low byte is copied into the particle's flags at each look update.
constexpr uint32_t GW_LOOK_RANDOM_SIZE = 0x1;  // sizes random per particle, changing between the size keys
constexpr uint32_t GW_LOOK_SPIN = 0x2;         // the angle changes and the texture turns
constexpr uint32_t GW_LOOK_COLOUR = 0x20;      // the colour changes between the colour keys

struct GWParticleLook {
  static constexpr int kTableSize = 8;
  // Particles pick entries 0 to 6: the last entry is built but never picked.
  static constexpr int kPickedEntries = 7;

  GWParticleSystemPlugin* owner = nullptr;
  uint32_t flags = 0;
  float spareRangeMinimum = 0.0f;  // feeds only the range spare table
  float spareRange = 0.0f;
  float spare = 0.0f;
  float startColour[3] = {0, 0, 0};
  float endColour[3] = {0, 0, 0};
  float colourKeyStart = 0.0f;
  float colourKeyEnd = 0.0f;
  // Only x of the four sizes is used. Without GW_LOOK_RANDOM_SIZE the start size is the
  // particle's constant size.
  GWVector3 endSize;
  GWVector3 endSizeRange;
  GWVector3 startSize;
  GWVector3 startSizeRange;
  float sizeKeyStart = 0.0f;
  float sizeKeyEnd = 0.0f;
  float startAlpha = 0.0f;
  // The alpha rises from 0 at [0] to the start alpha at [1], holds until [2] and falls to 0
  // at [3].
  float alphaKeys[4] = {0, 0, 0, 0};
  float startAngle = 0.0f;
  float spareAngle = 0.0f;
  float endAngle = 0.0f;
  float startAngleRange = 0.0f;
  float spinFactor = 0.0f;
  float spinFactorVariation = 0.0f;  // relative
  float spinKeyStart = 0.0f;
  float spinKeyEnd = 0.0f;
  float spinSpareTable[kTableSize] = {};   // nothing reads it
  float rangeSpareTable[kTableSize] = {};  // nothing reads it
  // {size at the start key, size at the end key}.
  float sizeTable[kTableSize][2] = {};
  // {start angle, spin factor, end angle}.
  float angleTable[kTableSize][3] = {};
};

}  // namespace GlimmerwickGfx
