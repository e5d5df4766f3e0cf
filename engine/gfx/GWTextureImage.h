// Checks of the image files textures are made from, before any decoder sees them. Image
// files come from the data set, which is outside input: a truncated, damaged or absurd
// file must give a failed load, never a decoder reading past the bytes it was given.
// The checks read the headers the uploads rely on and give the image's size.
#pragma once
#include <cstdint>
#include <vector>

namespace GlimmerwickGfx {

// The largest width or height a texture file may have.
constexpr uint32_t kGWMaxTextureSide = 8192;

struct GWImageInfo {
  uint32_t width = 0;
  uint32_t height = 0;
  bool compressed = false;  // DDS: DXT1, DXT3 or DXT5 blocks
  uint32_t mipLevels = 1;   // DDS: the main image and its smaller levels
};

// A DDS file SOIL can upload as it stands: "DDS " and a 124-byte header with the caps,
// width, height and pixel-format fields; a 32-byte pixel format of DXT1, DXT3, DXT5 or
// plain RGB / RGBA; not a cube map; sides from 1 to kGWMaxTextureSide; no more mip levels
// than the sides halve to; and every level's bytes present in the file.
bool GWCheckDDS(const uint8_t* data, uint32_t size, GWImageInfo& info);

// A PNG file whose structure is whole: the signature, an IHDR chunk first with sides from
// 1 to kGWMaxTextureSide and a known depth and colour type, every chunk inside the file
// with a matching CRC, at least one IDAT, and IEND last.
bool GWCheckPNG(const uint8_t* data, uint32_t size, GWImageInfo& info);

// Pixels decoded from an image file: 8-bit channels (1 to 4), rows in the file's order.
struct GWDecodedImage {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t channels = 0;
  std::vector<uint8_t> pixels;
};

// Decodes a PNG file, which GWCheckPNG must have accepted, with stb_image: false (and an
// empty image) when its compressed pixel data is damaged. Only the whole picture is ever
// handed on, never a half-decoded one.
bool GWDecodePNG(const uint8_t* data, uint32_t size, GWDecodedImage& out);

// Decodes the main image of a DDS file, which GWCheckDDS must have accepted, to RGBA:
// DXT1, DXT3 and DXT5 blocks, or plain pixels taken apart by the header's channel masks.
// Reads nothing past `size`; false (and an empty image) for anything it cannot take.
bool GWDecodeDDS(const uint8_t* data, uint32_t size, GWDecodedImage& out);

// The CRC-32 of ZIP and PNG (polynomial 0xEDB88320).
uint32_t GWCrc32(const uint8_t* data, uint32_t size, uint32_t crc = 0);

}  // namespace GlimmerwickGfx
