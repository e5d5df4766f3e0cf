// A buffer of 16-bit indices, 16-byte aligned.
#pragma once
#include <cstdint>

#include "engine/gfx/GWRef.h"

namespace GlimmerwickGfx {

class GWIndexBuffer : public GWRef {
 public:
  static constexpr uint32_t kCloneSharedData = 0x2;

  GWIndexBuffer();
  // Frees the indices unless they are shared.
  ~GWIndexBuffer() override;

  // Makes room for count indices (zeroed), dropping the old ones. False when the size
  // cannot be had.
  bool Allocate(uint32_t count);

  uint8_t lockFlag = 0;
  uint32_t handedOverWord = 0;  // comes with shared data
  uint16_t* data = nullptr;
  uint32_t indexCount = 0;
};

}  // namespace GlimmerwickGfx
