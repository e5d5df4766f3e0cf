// One record of an asset chunk file: its id and version (floats, compared for exact
// equality), and its own copy of the payload. Records of a file form a list in file order
// that belongs to the chunk file that read them.
#pragma once

#include <cstdint>
#include <vector>

namespace GlimmerwickGfx {

class AssetFileChunkFile;

struct AssetFileChunk {
  float id = 0.0f;
  float version = 0.0f;
  // The payload's byte count; data holds exactly that many bytes.
  uint32_t size = 0;
  std::vector<uint8_t> data;
  AssetFileChunk* previous = nullptr;
  AssetFileChunk* next = nullptr;
  AssetFileChunkFile* owner = nullptr;
};

}  // namespace GlimmerwickGfx
