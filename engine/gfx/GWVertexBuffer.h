// An interleaved vertex buffer with a self-describing format: fourteen attribute slots,
// attribute k marked by mask bit 1 << k, each with its byte offset in the vertex, its
// component count and GL component type. The data is 16-byte aligned. A skinned mesh keeps
// a bind-pose copy beside the data and skins from it into the data before each draw.
//
// The data block is held jointly by every buffer that shares it (a clone made with the
// share option), so a clone may outlive the buffer it was cloned from; the clone flag
// kCloneSharedData still marks a block that came from another buffer.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/gfx/GWRef.h"

namespace GlimmerwickGfx {

// Attribute mask bits (attribute k is bit 1 << k).
constexpr uint32_t GW_VERTEX_POSITION = 0x1;
constexpr uint32_t GW_VERTEX_BLEND_WEIGHTS = 0x2;
constexpr uint32_t GW_VERTEX_BLEND_INDICES = 0x4;
constexpr uint32_t GW_VERTEX_NORMAL = 0x8;
constexpr uint32_t GW_VERTEX_TEXCOORD = 0x20;
constexpr uint32_t GW_VERTEX_COLOUR = 0x400;

// Attribute indices.
constexpr int GW_ATTRIBUTE_POSITION = 0;
constexpr int GW_ATTRIBUTE_BLEND_WEIGHTS = 1;
constexpr int GW_ATTRIBUTE_BLEND_INDICES = 2;
constexpr int GW_ATTRIBUTE_NORMAL = 3;
constexpr int GW_ATTRIBUTE_TEXCOORD = 5;
constexpr int GW_ATTRIBUTE_COLOUR = 10;

// Clone-options word read by the vertex buffer's CopyFrom; flag 0x2 shares the data.
constexpr uint32_t GW_CLONE_WORD_VERTEX_BUFFER = 9;
constexpr uint32_t GW_CLONE_SHARE_VERTICES = 0x2;

struct GWVertexAttribute {
  uint8_t offset = 0;  // bytes from the vertex's start
  uint8_t count = 0;   // components
  uint32_t type = 0;   // GL component type; 0: not present
};

// Bytes of one component of a GL type: 4 for float, 2 for (unsigned) short, 1 for
// (unsigned) byte, 0 for anything else.
uint32_t GetGLTypeSize(uint32_t type);

class GWVertexBuffer : public GWRef {
 public:
  static constexpr int kAttributes = 14;
  // The buffer's data is shared with the buffer it was cloned from.
  static constexpr uint32_t kCloneSharedData = 0x2;

  GWVertexBuffer();
  // Lets go of the data and frees the bind-pose copy.
  ~GWVertexBuffer() override;

  // Drops the data (the block is freed when no other buffer shares it) and the bind-pose
  // copy; the buffer keeps its format and has no vertices.
  void ReleaseData() override;
  // Only from another vertex buffer: its mask, stride and format; the data shared (word 9
  // flag 0x2) or copied into a block of its own; a bind-pose copy when the source has one,
  // taken from the source's bind pose.
  void CopyFrom(GWRef* source, const GWCloneOptions* options, AssetFileLoadClass* loader) override;

  // Makes room for count vertices of stride bytes (zeroed, 16-byte aligned), dropping the
  // old data. False (nothing changed) when the size cannot be had.
  bool Allocate(uint32_t count, uint32_t stride);
  // Marks attribute k present with its place in the vertex.
  void SetAttribute(int k, uint8_t offset, uint8_t count, uint32_t type);
  // Sets the bind-pose flag, makes the copy (count x stride, 16-byte aligned) when there is
  // none of that size, and copies the data into it. Nothing is copied while the buffer is
  // locked.
  void MakeBindPoseCopy();

  // The data for reading or writing, with the lock taken; none (and no lock) when the
  // buffer is already locked or has no data. Unlock gives the lock back.
  uint8_t* Lock();
  void Unlock() { lockFlag = 0; }

  // The bytes of one vertex for the format: the sum over the descriptors with a type of
  // component count x size of the type.
  static uint32_t ComputeStride(const GWVertexAttribute format[kAttributes]);
  // Bytes of the bind-pose copy (0 without one).
  uint64_t BindPoseBytes() const { return bindPose ? bindPoseBytes_ : 0; }

  uint8_t lockFlag = 0;
  uint8_t bindPoseCopyPresent = 0;
  uint32_t attributeMask = 0;
  GWVertexAttribute format[kAttributes];
  uint32_t stride = 0;
  uint32_t stridePad = 0;
  // A view of the block dataBlock holds.
  uint8_t* data = nullptr;
  uint8_t* bindPose = nullptr;
  uint32_t vertexCount = 0;
  // The data block, held jointly with the buffers that share it.
  std::shared_ptr<uint8_t> dataBlock;

 private:
  void FreeBindPose();
  uint64_t bindPoseBytes_ = 0;
};

// A 16-byte aligned block of at least `bytes` bytes, zeroed; std::free gives it back. None
// for 0 bytes or more than 2 GiB.
void* GWAlignedAlloc(uint64_t bytes);
// The same block owned by a shared pointer that frees it.
std::shared_ptr<uint8_t> GWAlignedBlock(uint64_t bytes);

}  // namespace GlimmerwickGfx
