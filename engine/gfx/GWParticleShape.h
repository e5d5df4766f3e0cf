// The spawn shape record of a particle plug-in: where particles are born. Its position,
// node matrix and box are refreshed from the system node at every system update.
#pragma once
#include <cstdint>

#include "engine/gfx/GWMatrix44.h"
#include "engine/gfx/GWVector3.h"

namespace GlimmerwickGfx {

class GWParticleSystemPlugin;

// Shape kinds; any other value leaves the position as it was.
constexpr uint32_t GW_SHAPE_NODE_POSITION = 0;  // at the system node's world position
constexpr uint32_t GW_SHAPE_NODE_VOLUME = 1;    // in the system node's own volume
constexpr uint32_t GW_SHAPE_CYLINDER = 2;       // on a cylinder about the node's Z axis (disc volumes)

struct GWParticleShape {
  uint32_t kind = GW_SHAPE_NODE_POSITION;
  uint8_t shapeByte = 0;  // set by the plug-ins; nothing reads it
  GWVector3 position;
  GWMatrix44 nodeMatrix;
  // The node's extents box through the node matrix (box and rectangle volumes).
  GWVector3 boxMinimum;
  GWVector3 boxMaximum;
  GWParticleSystemPlugin* owner = nullptr;
};

}  // namespace GlimmerwickGfx
