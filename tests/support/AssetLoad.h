// Asset file images parsed from memory, for the tests that build files byte by byte.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/framework/GWFile.h"
#include "engine/gfx/AssetFileChunkFile.h"

namespace TestSupport {

// Parses the image into the loader as LoadAsset parses a file, and says what became of its
// records.
inline GlimmerwickGfx::AssetParseStats LoadAssetBytes(GlimmerwickGfx::AssetFileLoadClass& loader,
                                                      const std::vector<uint8_t>& bytes) {
  GlimmerwickFramework::GWFile f;
  f.OpenMemory(bytes.data(), static_cast<uint32_t>(bytes.size()));
  GlimmerwickGfx::AssetParseStats stats;
  GlimmerwickGfx::AssetFileChunkFile::LoadOpenFile(&f, &loader, &stats);
  return stats;
}

}  // namespace TestSupport
