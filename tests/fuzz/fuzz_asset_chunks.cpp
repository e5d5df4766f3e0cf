// The chunk dispatcher over an arbitrary memory image: record walk, every handler and the
// loader's object creation and tree links, then the loader's teardown.
#include <cstdint>

#include "engine/framework/GWFile.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/platform/GWMessageBox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GlimmerwickFramework::GWFile file;
  file.OpenMemory(data, static_cast<uint32_t>(size));
  GlimmerwickGfx::AssetLoaderClass loader;
  GlimmerwickGfx::AssetParseStats stats;
  // Twice into one loader, as a list of files would: the second pass meets same-named
  // bones and the first file's objects.
  for (int pass = 0; pass < 2; ++pass) {
    file.position = 0;
    GlimmerwickGfx::AssetFileChunkFile::LoadOpenFile(&file, &loader, &stats);
  }
  // Unsupported kinds show boxes; the log of them must not grow run after run.
  GlimmerwickPlatform::GWClearMessageBoxLog();
  return 0;
}
