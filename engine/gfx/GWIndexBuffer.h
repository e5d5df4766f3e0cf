// A buffer of 16-bit indices, 16-byte aligned. Like the vertex data, the index block is
// held jointly by the buffers that share it (clones made with the share option).
#pragma once
#include <cstdint>
#include <memory>

#include "engine/gfx/GWRef.h"

namespace GlimmerwickGfx {

// Clone-options word read by the index buffer's CopyFrom; flag 0x2 shares the indices.
constexpr uint32_t GW_CLONE_WORD_INDEX_BUFFER = 10;
constexpr uint32_t GW_CLONE_SHARE_INDICES = 0x2;

class GWIndexBuffer : public GWRef {
 public:
  static constexpr uint32_t kCloneSharedData = 0x2;

  GWIndexBuffer();
  // Lets go of the indices.
  ~GWIndexBuffer() override;

  // Drops the indices (the block is freed when no other buffer shares it).
  void ReleaseData() override;
  // Only from another index buffer: its indices shared (word 10 flag 0x2, with the word
  // handed over) or copied into a block of its own.
  void CopyFrom(GWRef* source, const GWCloneOptions* options, AssetFileLoadClass* loader) override;

  // Makes room for count indices (zeroed), dropping the old ones. False (nothing changed)
  // when the size cannot be had.
  bool Allocate(uint32_t count);
  // The indices with the lock taken; none when already locked or empty.
  uint16_t* Lock();
  void Unlock() { lockFlag = 0; }

  uint8_t lockFlag = 0;
  uint32_t handedOverWord = 0;  // comes with shared data; means nothing here
  // A view of the block indexBlock holds.
  uint16_t* data = nullptr;
  uint32_t indexCount = 0;
  std::shared_ptr<uint8_t> indexBlock;
};

}  // namespace GlimmerwickGfx
