// The texture file checks over arbitrary bytes, and SOIL's decoder behind them: a file
// the PNG check lets through is decoded as the texture loader would (without uploading).
#include <SOIL/SOIL.h>

#include <cstddef>
#include <cstdint>

#include "engine/gfx/GWTextureImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1u << 20) return 0;
  const uint32_t n = static_cast<uint32_t>(size);
  GlimmerwickGfx::GWImageInfo info;
  GlimmerwickGfx::GWCheckDDS(data, n, info);
  if (GlimmerwickGfx::GWCheckPNG(data, n, info) && uint64_t{info.width} * info.height <= (1u << 22)) {
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels =
        SOIL_load_image_from_memory(data, static_cast<int>(n), &w, &h, &channels, SOIL_LOAD_AUTO);
    if (pixels) SOIL_free_image_data(pixels);
  }
  return 0;
}
