// Vertex buffers: aligned storage and the attribute format.
#include "engine/gfx/GWVertexBuffer.h"

#include <cstdlib>
#include <cstring>

#include "engine/gfx/GWBaseRenderer.h"

namespace GlimmerwickGfx {

void* GWAlignedAlloc(uint64_t bytes) {
  // aligned_alloc wants a whole number of alignments.
  const uint64_t rounded = (bytes + 15) & ~uint64_t{15};
  if (rounded == 0 || rounded > (uint64_t{1} << 31)) return nullptr;
  void* p = std::aligned_alloc(16, static_cast<size_t>(rounded));
  if (p) std::memset(p, 0, static_cast<size_t>(rounded));
  return p;
}

GWVertexBuffer::GWVertexBuffer() : GWRef(GW_TYPE_VERTEX_BUFFER) {}

GWVertexBuffer::~GWVertexBuffer() {
  // The renderer must not keep pointing GL at memory that is about to go.
  GWBaseRenderer::ForgetBuffer(this);
  if (!(cloneFlags & kCloneSharedData)) std::free(data);
  std::free(bindPose);
}

bool GWVertexBuffer::Allocate(uint32_t count, uint32_t bytesPerVertex) {
  void* block = GWAlignedAlloc(uint64_t{count} * bytesPerVertex);
  if (!block) return false;
  GWBaseRenderer::ForgetBuffer(this);
  if (!(cloneFlags & kCloneSharedData)) std::free(data);
  cloneFlags &= ~kCloneSharedData;
  data = static_cast<uint8_t*>(block);
  vertexCount = count;
  stride = bytesPerVertex;
  return true;
}

void GWVertexBuffer::SetAttribute(int k, uint8_t offset, uint8_t count, uint32_t type) {
  if (k < 0 || k >= kAttributes) return;
  format[k] = GWVertexAttribute{offset, count, type};
  attributeMask |= 1u << k;
}

}  // namespace GlimmerwickGfx
