// The velocity record of a particle plug-in: the direction and speed a particle is born
// with. Speeds are world units a second, the cone angle radians.
#pragma once
#include <cstdint>

namespace GlimmerwickGfx {

class GWParticleSystemPlugin;

// Velocity kinds; any other value leaves the velocity as it was.
constexpr uint32_t GW_VELOCITY_ALONG_NODE = 0;     // the node's -Z axis, spread in a cone
constexpr uint32_t GW_VELOCITY_ANY_DIRECTION = 1;  // uniformly random
constexpr uint32_t GW_VELOCITY_OUTWARD = 2;        // from the node through the spawn position, in a cone

struct GWParticleVelocity {
  uint32_t kind = GW_VELOCITY_ALONG_NODE;
  float speedMinimum = 0.0f;
  float speedRange = 0.0f;
  float coneAngle = 0.0f;  // the largest angle between the axis and the direction
  GWParticleSystemPlugin* owner = nullptr;
};

}  // namespace GlimmerwickGfx
