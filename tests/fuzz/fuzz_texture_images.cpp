// The texture files over arbitrary bytes, through to pixels as the texture loader takes
// them (without uploading): the DDS and PNG checks, then the decoders behind them, which
// must refuse damaged pixel data rather than read past the bytes or stop the program. A
// PNG's chunk CRCs are made right before the check, as a whole file's would be, so that
// mutated pixel data reaches the decoder instead of stopping at the CRC.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/gfx/GWTextureImage.h"

namespace {
uint32_t BE32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

std::vector<uint8_t> WithChunkCrcs(const uint8_t* data, size_t size) {
  std::vector<uint8_t> png(data, data + size);
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t length = BE32(&png[at]);
    if (length > png.size() - at - 12) break;
    const uint32_t crc = GlimmerwickGfx::GWCrc32(&png[at + 4], length + 4);
    for (int i = 0; i < 4; ++i) png[at + 8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    at += length + 12;
  }
  return png;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1u << 20) return 0;
  GlimmerwickGfx::GWImageInfo info;
  GlimmerwickGfx::GWDecodedImage image;
  // Large pictures are decoded too, but none whose pixels alone would make a run slow.
  const uint32_t n = static_cast<uint32_t>(size);
  if (GlimmerwickGfx::GWCheckDDS(data, n, info) && uint64_t{info.width} * info.height <= (1u << 22))
    GlimmerwickGfx::GWDecodeDDS(data, n, image);
  const std::vector<uint8_t> png = WithChunkCrcs(data, size);
  if (GlimmerwickGfx::GWCheckPNG(png.data(), n, info) && uint64_t{info.width} * info.height <= (1u << 22))
    GlimmerwickGfx::GWDecodePNG(png.data(), n, image);
  return 0;
}
