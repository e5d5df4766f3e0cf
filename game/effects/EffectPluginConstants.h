// The constants of one emitter plug-in: everything that differs between the game's
// plug-ins. Times are particle ticks (4800 a second) after the effect's restart, speeds
// world units a second, sizes world units, colours and alpha 0..255 floats, angles radians.
// Every other record field is the same in all of them (EffectParticlePlugin).
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/effects/EffectPluginList.h"

namespace PSys {

// Which plug-in: one value per name of GW_EFFECT_PLUGINS, in its order.
enum class PluginId : uint32_t {
#define GW_EFFECT_PLUGIN_ID(name) name,
  GW_EFFECT_PLUGINS(GW_EFFECT_PLUGIN_ID)
#undef GW_EFFECT_PLUGIN_ID
      Count
};
constexpr size_t kPluginCount = static_cast<size_t>(PluginId::Count);

// When particles are born: rate mode (rate a second, at most maxCount in one run) or span
// mode (span count spread over the window).
struct EffectEmission {
  bool rateMode;
  float rate;
  uint32_t maxCount;
  float spanCount;
};
constexpr EffectEmission Rate(float perSecond, uint32_t maxCount) {
  return {true, perSecond, maxCount, 0.0f};
}
constexpr EffectEmission Span(float count) { return {false, 0.0f, 0, count}; }

// How they move at birth: along the node's -Z axis in a cone (kind 0) or in any direction
// (kind 1), at speed + up to range.
struct EffectMotion {
  uint32_t kind;
  float speed;
  float speedRange;
  float cone;
};
constexpr EffectMotion Axis(float speed, float range, float cone) { return {0, speed, range, cone}; }
constexpr EffectMotion AnyDirection(float speed, float range) { return {1, speed, range, 0.0f}; }
constexpr EffectMotion Still() { return {0, 0.0f, 0.0f, 0.0f}; }

// Where they are born.
constexpr uint32_t kAtNode = 0;    // the node's world position
constexpr uint32_t kInVolume = 1;  // a random point of the node's emitter volume

struct EffectPluginConstants {
  const char* name;      // the particle-system node it drives
  const char* material;  // "<atlas>.<layer>"
  EffectEmission emission;
  float start;
  float end;
  float lifetime;
  uint32_t shapeKind;
  EffectMotion motion;
  float startColour[3];
  float endColour[3];
  float startAlpha;
  float peakKey;  // where the alpha peaks and starts to fade, a fraction of the lifetime
  float startSize;
  float startSizeRange;
  float endSize;
  float endSizeRange;
  float endAngle;     // turned over the life
  float factorRange;  // relative spread of the turning speed
  // Bits 0 to 4; without bit 1 the particles keep their birth angle.
  uint32_t lookFlags = 0x1F;
  float startAngle = 0.0f;
};

// The constants of a plug-in, or null past the table.
const EffectPluginConstants* PluginConstants(PluginId id);
// The name of a plug-in (its node's name); it lives as long as the program.
const char* PluginName(PluginId id);

}  // namespace PSys
