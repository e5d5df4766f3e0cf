// The mesh chunk (4001): a model's bounds, its vertices with their format, the indices,
// the sections with their materials, bone palettes and chained sections, and the names of
// the bones that skin it. The payload is decoded whole into a plain record first, every
// count and size checked in 64 bits against the bytes the chunk still holds before
// anything is allocated, and only then applied to the mesh of the last node. What the
// counts say about each other is not trusted either: attributes that do not fit in the
// vertex are dropped, and a section whose indices reach past the buffers is left out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gfx/GWVertexBuffer.h"

namespace GlimmerwickGfx {

class AssetFileChunkFile;
class AssetFileLoadClass;
class GWTriangleModel;

// One section record of the file: a section or one chained behind it.
struct AssetMeshSectionRecord {
  uint32_t primitiveMode = 0;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  uint32_t firstVertex = 0;
  uint32_t endVertex = 0;
  // Bone indices narrowed to one byte each, as the section keeps them.
  std::vector<uint8_t> palette;
  float boundsMinimum[3] = {0, 0, 0};
  float boundsMaximum[3] = {0, 0, 0};
};

// Section i of the file: its material name, then its own record and the chained ones.
struct AssetMeshSection {
  std::string material;
  std::vector<AssetMeshSectionRecord> records;
};

struct AssetMeshPayload {
  // The file gives the maximum first.
  float boxMaximum[3] = {0, 0, 0};
  float boxMinimum[3] = {0, 0, 0};
  uint32_t vertexSize = 0;  // S: bytes of a vertex in the file
  uint32_t vertexCount = 0;
  std::vector<uint8_t> vertices;  // V x S bytes
  uint32_t attributeMask = 0;
  GWVertexAttribute format[GWVertexBuffer::kAttributes];
  std::vector<uint16_t> indices;
  std::vector<AssetMeshSection> sections;
  std::vector<std::string> boneNames;
};

// Decodes a 4001 payload from position. False for a payload shorter than its counts say
// (or a vertex of 0 bytes when there are vertices): nothing is to be applied then.
bool ReadMeshPayload(AssetFileChunkFile& file, uint32_t& position, AssetMeshPayload& out);

// The stride a vertex of S bytes is stored at: S rounded up to a multiple of 16.
uint64_t GWMeshStride(uint32_t vertexSize);

// Fills the model's box and mesh from a decoded payload: vertices padded to the stride,
// the format with the attributes that fit, indices, sections (material i found through
// the loader's FindAsset (1, name)), bone names and the skinning set-up. A locked buffer is
// left as it was.
void ApplyMeshPayload(GWTriangleModel& model, const AssetMeshPayload& payload, AssetFileLoadClass* loader);

}  // namespace GlimmerwickGfx
