// A hook that runs around each section's draw call of a mesh (the processor skinning is
// one): Apply before the draw, AfterDraw after it (not in picking passes).
#pragma once
#include <cstdint>

#include "engine/gfx/GWRef.h"

namespace GlimmerwickGfx {

class GWTriangleMesh;
class GWMeshSection;

class GWVertexStreamModifier : public GWRef {
 public:
  GWVertexStreamModifier() : GWRef(GW_TYPE_VERTEX_STREAM_MODIFIER) {}

  // Installs the modifier on a mesh; nothing here.
  virtual void Attach(GWTriangleMesh*, uint32_t /*slot*/) {}
  virtual void Apply(GWTriangleMesh*, GWMeshSection*, uint32_t /*sectionIndex*/) {}
  virtual void AfterDraw(GWTriangleMesh*, GWMeshSection*, uint32_t /*sectionIndex*/) {}
};

}  // namespace GlimmerwickGfx
