// Index buffers: aligned storage.
#include "engine/gfx/GWIndexBuffer.h"

#include <cstdlib>

#include "engine/gfx/GWBaseRenderer.h"
#include "engine/gfx/GWVertexBuffer.h"

namespace GlimmerwickGfx {

GWIndexBuffer::GWIndexBuffer() : GWRef(GW_TYPE_INDEX_BUFFER) {}

GWIndexBuffer::~GWIndexBuffer() {
  GWBaseRenderer::ForgetBuffer(this);
  if (!(cloneFlags & kCloneSharedData)) std::free(data);
}

bool GWIndexBuffer::Allocate(uint32_t count) {
  void* block = GWAlignedAlloc(uint64_t{count} * sizeof(uint16_t));
  if (!block) return false;
  if (!(cloneFlags & kCloneSharedData)) std::free(data);
  cloneFlags &= ~kCloneSharedData;
  data = static_cast<uint16_t*>(block);
  indexCount = count;
  return true;
}

}  // namespace GlimmerwickGfx
