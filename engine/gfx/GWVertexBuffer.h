// An interleaved vertex buffer with a self-describing format: fourteen attribute slots,
// attribute k marked by mask bit 1 << k, each with its byte offset in the vertex, its
// component count and GL component type. The data is 16-byte aligned.
#pragma once
#include <cstdint>

#include "engine/gfx/GWRef.h"

namespace GlimmerwickGfx {

// Attribute mask bits (attribute k is bit 1 << k).
constexpr uint32_t GW_VERTEX_POSITION = 0x1;
constexpr uint32_t GW_VERTEX_BLEND_WEIGHTS = 0x2;
constexpr uint32_t GW_VERTEX_BLEND_INDICES = 0x4;
constexpr uint32_t GW_VERTEX_NORMAL = 0x8;
constexpr uint32_t GW_VERTEX_TEXCOORD = 0x20;
constexpr uint32_t GW_VERTEX_COLOUR = 0x400;

struct GWVertexAttribute {
  uint8_t offset = 0;  // bytes from the vertex's start
  uint8_t count = 0;   // components
  uint32_t type = 0;   // GL component type; 0: not present
};

class GWVertexBuffer : public GWRef {
 public:
  static constexpr int kAttributes = 14;
  // The buffer's data is shared with the buffer it was cloned from.
  static constexpr uint32_t kCloneSharedData = 0x2;

  GWVertexBuffer();
  // Frees the data unless it is shared, and the bind-pose copy.
  ~GWVertexBuffer() override;

  // Makes room for count vertices of stride bytes (zeroed, 16-byte aligned), dropping the
  // old data. False when the size cannot be had.
  bool Allocate(uint32_t count, uint32_t stride);
  // Marks attribute k present with its place in the vertex.
  void SetAttribute(int k, uint8_t offset, uint8_t count, uint32_t type);

  uint8_t lockFlag = 0;
  uint8_t bindPoseCopyPresent = 0;
  uint32_t attributeMask = 0;
  GWVertexAttribute format[kAttributes];
  uint32_t stride = 0;
  uint32_t stridePad = 0;
  uint8_t* data = nullptr;
  uint8_t* bindPose = nullptr;
  uint32_t vertexCount = 0;
};

// A 16-byte aligned block of at least `bytes` bytes, zeroed; std::free gives it back.
void* GWAlignedAlloc(uint64_t bytes);

}  // namespace GlimmerwickGfx
