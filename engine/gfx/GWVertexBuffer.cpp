// Vertex buffers: aligned storage held jointly by clones, the attribute format, the
// bind-pose copy and the lock.
#include "engine/gfx/GWVertexBuffer.h"

#include <GL/gl.h>

#include <cstdlib>
#include <cstring>

#include "engine/gfx/GWBaseRenderer.h"
#include "engine/gfx/GWCloneOptions.h"

namespace GlimmerwickGfx {

void* GWAlignedAlloc(uint64_t bytes) {
  // aligned_alloc wants a whole number of alignments.
  const uint64_t rounded = (bytes + 15) & ~uint64_t{15};
  // The zero test catches two cases: a request for 0 bytes, and one so near 2^64 that adding 15
  // wraps it round to a value below 16. A request for 20 bytes becomes 32 and passes.
  if (rounded == 0 || rounded > (uint64_t{1} << 31)) return nullptr;
  void* p = std::aligned_alloc(16, static_cast<size_t>(rounded));
  if (p) std::memset(p, 0, static_cast<size_t>(rounded));
  return p;
}

std::shared_ptr<uint8_t> GWAlignedBlock(uint64_t bytes) {
  auto* block = static_cast<uint8_t*>(GWAlignedAlloc(bytes));
  if (!block) return nullptr;
  // The deleter must be std::free, because the block comes from aligned_alloc; the default delete
  // would not match it.
  return std::shared_ptr<uint8_t>(block, [](uint8_t* p) { std::free(p); });
}

uint32_t GetGLTypeSize(uint32_t type) {
  switch (type) {
    case GL_FLOAT:
      return 4;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT:
      return 2;
    case GL_BYTE:
    case GL_UNSIGNED_BYTE:
      return 1;
    default:
      return 0;
  }
}

// Three floats of position, two floats of texture coordinate and four unsigned bytes of colour
// give 12 + 8 + 4 = 24. Offsets are not looked at, so padding between attributes is not counted,
// and a type GetGLTypeSize does not know adds 0.
uint32_t GWVertexBuffer::ComputeStride(const GWVertexAttribute f[kAttributes]) {
  uint32_t bytes = 0;
  for (int k = 0; k < kAttributes; ++k) {
    if (f[k].type != 0) bytes += uint32_t{f[k].count} * GetGLTypeSize(f[k].type);
  }
  return bytes;
}

GWVertexBuffer::GWVertexBuffer() : GWRef(GW_TYPE_VERTEX_BUFFER) {}

GWVertexBuffer::~GWVertexBuffer() { ReleaseData(); }

void GWVertexBuffer::FreeBindPose() {
  std::free(bindPose);
  bindPose = nullptr;
  bindPoseBytes_ = 0;
  bindPoseCopyPresent = 0;
}

void GWVertexBuffer::ReleaseData() {
  // The renderer must not keep pointing GL at memory that is about to go.
  GWBaseRenderer::ForgetBuffer(this);
  dataBlock.reset();
  data = nullptr;
  vertexCount = 0;
  cloneFlags &= ~kCloneSharedData;
  FreeBindPose();
}

bool GWVertexBuffer::Allocate(uint32_t count, uint32_t bytesPerVertex) {
  // The new block is obtained before anything is given up, so a failure leaves the old data in
  // place. The product is taken in 64 bits, so a large count cannot wrap round to a small block.
  // The bind-pose copy is not touched here; it follows the new data only after MakeBindPoseCopy.
  std::shared_ptr<uint8_t> block = GWAlignedBlock(uint64_t{count} * bytesPerVertex);
  if (!block) return false;
  GWBaseRenderer::ForgetBuffer(this);
  dataBlock = std::move(block);
  data = dataBlock.get();
  cloneFlags &= ~kCloneSharedData;
  vertexCount = count;
  stride = bytesPerVertex;
  return true;
}

// Only the slot and its mask bit change; stride is left alone and has to be set to match. An index
// outside 0 to 13 is ignored.
void GWVertexBuffer::SetAttribute(int k, uint8_t offset, uint8_t count, uint32_t type) {
  if (k < 0 || k >= kAttributes) return;
  format[k] = GWVertexAttribute{offset, count, type};
  attributeMask |= 1u << k;
}

uint8_t* GWVertexBuffer::Lock() {
  // The lock is a plain flag, not a thread lock. A caller that gets null must not call Unlock, or
  // it would take away the lock of whoever holds it.
  if (lockFlag || !data) return nullptr;
  lockFlag = 1;
  return data;
}

void GWVertexBuffer::MakeBindPoseCopy() {
  // The flag goes up before the copy is made and stays up if the allocation or the lock fails, so
  // a reader has to test bindPose and its size as well, as the skin modifier does.
  bindPoseCopyPresent = 1;
  const uint64_t bytes = uint64_t{vertexCount} * stride;
  // A copy of the right size is kept and overwritten in place; only a change of size costs a new
  // allocation.
  if (bindPose && bindPoseBytes_ != bytes) {
    std::free(bindPose);
    bindPose = nullptr;
    bindPoseBytes_ = 0;
  }
  if (!bindPose) {
    bindPose = static_cast<uint8_t*>(GWAlignedAlloc(bytes));
    if (bindPose) bindPoseBytes_ = bytes;
  }
  if (!bindPose) return;
  if (uint8_t* vertices = Lock()) {
    std::memcpy(bindPose, vertices, static_cast<size_t>(bytes));
    Unlock();
  }
}

void GWVertexBuffer::CopyFrom(GWRef* sourceRef, const GWCloneOptions* options, AssetFileLoadClass* loader) {
  GWRef::CopyFrom(sourceRef, options, loader);
  auto* source = dynamic_cast<GWVertexBuffer*>(sourceRef);
  if (!source || source == this) return;
  attributeMask = source->attributeMask;
  stride = source->stride;
  stridePad = source->stridePad;
  std::memcpy(format, source->format, sizeof format);
  // Without options the word is 0, so the vertices are copied, not shared.
  const uint32_t word = options ? options->words[GW_CLONE_WORD_VERTEX_BUFFER] : 0;
  // This must come before either branch replaces dataBlock, since that may free the block the
  // renderer last used.
  GWBaseRenderer::ForgetBuffer(this);
  if (word & GW_CLONE_SHARE_VERTICES) {
    dataBlock = source->dataBlock;
    data = source->data;
    vertexCount = source->vertexCount;
    cloneFlags = kCloneSharedData;
  } else {
    dataBlock.reset();
    data = nullptr;
    vertexCount = 0;
    const uint64_t bytes = uint64_t{source->vertexCount} * source->stride;
    if (bytes > 0) {
      std::shared_ptr<uint8_t> block = GWAlignedBlock(bytes);
      // If the source is already locked, from is null and this buffer ends up with the source's
      // format but no vertices.
      uint8_t* from = source->Lock();
      if (block && from) {
        std::memcpy(block.get(), from, static_cast<size_t>(bytes));
        dataBlock = std::move(block);
        data = dataBlock.get();
        vertexCount = source->vertexCount;
      }
      // Unlocks whenever the lock was taken here, also when the block could not be had; otherwise
      // the source would stay locked.
      if (from) source->Unlock();
    }
  }
  // Done after the data is in place, because MakeBindPoseCopy sizes and fills the copy from this
  // buffer's own vertexCount, stride and data.
  FreeBindPose();
  if (source->bindPoseCopyPresent) {
    MakeBindPoseCopy();
    // The source's data may already hold a skinned pose (it skins in place before each
    // draw); the clone's bind pose must be the one the source skins from.
    const uint64_t bytes = uint64_t{vertexCount} * stride;
    // The sizes must agree before the copy: the source's bind pose keeps the size it had when it
    // was made, which need not be that of the current data.
    if (bindPose && source->bindPose && source->bindPoseBytes_ == bytes)
      std::memcpy(bindPose, source->bindPose, static_cast<size_t>(bytes));
  }
}

}  // namespace GlimmerwickGfx
