// Index buffers: aligned storage held jointly by clones.
#include "engine/gfx/GWIndexBuffer.h"

#include <cstring>

#include "engine/gfx/GWBaseRenderer.h"
#include "engine/gfx/GWCloneOptions.h"
#include "engine/gfx/GWVertexBuffer.h"

namespace GlimmerwickGfx {

// Keeps 16-bit indices in a block that several buffers can own jointly through a shared_ptr, with
// data as a bare pointer into it that is set and cleared along with it. Allocate and an unshared
// CopyFrom give the buffer a block of its own, while a sharing CopyFrom joins the source's.
// ForgetBuffer is called before each path lets go of the old block.
GWIndexBuffer::GWIndexBuffer() : GWRef(GW_TYPE_INDEX_BUFFER) {}

GWIndexBuffer::~GWIndexBuffer() { ReleaseData(); }

void GWIndexBuffer::ReleaseData() {
  GWBaseRenderer::ForgetBuffer(this);
  indexBlock.reset();
  data = nullptr;
  indexCount = 0;
  cloneFlags &= ~kCloneSharedData;
}

bool GWIndexBuffer::Allocate(uint32_t count) {
  // Widened to 64 bits before doubling: a count of 0x80000000 asks for 0x100000000 bytes, where a
  // 32-bit product would wrap to 0.
  std::shared_ptr<uint8_t> block = GWAlignedBlock(uint64_t{count} * sizeof(uint16_t));
  if (!block) return false;
  GWBaseRenderer::ForgetBuffer(this);
  indexBlock = std::move(block);
  data = reinterpret_cast<uint16_t*>(indexBlock.get());
  cloneFlags &= ~kCloneSharedData;
  indexCount = count;
  return true;
}

uint16_t* GWIndexBuffer::Lock() {
  if (lockFlag || !data) return nullptr;
  lockFlag = 1;
  return data;
}

void GWIndexBuffer::CopyFrom(GWRef* sourceRef, const GWCloneOptions* options, AssetFileLoadClass* loader) {
  GWRef::CopyFrom(sourceRef, options, loader);
  auto* source = dynamic_cast<GWIndexBuffer*>(sourceRef);
  if (!source || source == this) return;
  const uint32_t word = options ? options->words[GW_CLONE_WORD_INDEX_BUFFER] : 0;
  GWBaseRenderer::ForgetBuffer(this);
  if (word & GW_CLONE_SHARE_INDICES) {
    indexBlock = source->indexBlock;
    data = source->data;
    indexCount = source->indexCount;
    handedOverWord = source->handedOverWord;
    cloneFlags = kCloneSharedData;
    return;
  }
  indexBlock.reset();
  data = nullptr;
  indexCount = 0;
  if (source->indexCount == 0) return;
  std::shared_ptr<uint8_t> block = GWAlignedBlock(uint64_t{source->indexCount} * sizeof(uint16_t));
  uint16_t* from = source->Lock();
  if (block && from) {
    std::memcpy(block.get(), from, size_t{source->indexCount} * sizeof(uint16_t));
    indexBlock = std::move(block);
    data = reinterpret_cast<uint16_t*>(indexBlock.get());
    indexCount = source->indexCount;
  }
  // Unlocked only if this call took the lock. A source locked elsewhere keeps its lock, and this
  // buffer stays empty.
  if (from) source->Unlock();
}

}  // namespace GlimmerwickGfx
