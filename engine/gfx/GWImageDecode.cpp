// Decoding texture files to pixels. PNG goes through stb_image (package libstb-dev),
// compiled into this file with every function private to it: the program also links
// libraries that export stb_image functions of the same names (an older copy inside
// SOIL), and which of those a call reached would otherwise depend on the link order.
// DDS blocks are decoded here, every read held against the file's size.
#include <cstring>

#include "engine/gfx/GWTextureImage.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#include <stb/stb_image.h>

namespace GlimmerwickGfx {

namespace {

uint32_t LE16(const uint8_t* p) { return uint32_t{p[0]} | (uint32_t{p[1]} << 8); }
uint32_t LE32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

constexpr uint32_t kDDSHeader = 128;
constexpr uint32_t kDDSPixelFlags = 80, kDDSFourCC = 84, kDDSMasks = 92;
constexpr uint32_t kDDPFAlphaPixels = 0x1, kDDPFFourCC = 0x4;

// The four colours of a DXT colour block; `threeColour` allows DXT1's transparent entry.
void BlockColours(const uint8_t* block, bool threeColour, uint8_t colours[4][4]) {
  const uint32_t c0 = LE16(block), c1 = LE16(block + 2);
  for (int i = 0; i < 2; ++i) {
    const uint32_t c = i ? c1 : c0;
    colours[i][0] = static_cast<uint8_t>(((c >> 11) & 31) * 255 / 31);
    colours[i][1] = static_cast<uint8_t>(((c >> 5) & 63) * 255 / 63);
    colours[i][2] = static_cast<uint8_t>((c & 31) * 255 / 31);
    colours[i][3] = 255;
  }
  for (int k = 0; k < 3; ++k) {
    if (c0 > c1 || !threeColour) {
      colours[2][k] = static_cast<uint8_t>((2 * colours[0][k] + colours[1][k]) / 3);
      colours[3][k] = static_cast<uint8_t>((colours[0][k] + 2 * colours[1][k]) / 3);
    } else {
      colours[2][k] = static_cast<uint8_t>((colours[0][k] + colours[1][k]) / 2);
      colours[3][k] = 0;
    }
  }
  colours[2][3] = 255;
  colours[3][3] = (c0 > c1 || !threeColour) ? 255 : 0;
}

// The sixteen alpha values of a DXT5 alpha block.
void InterpolatedAlpha(const uint8_t* block, uint8_t alpha[16]) {
  uint32_t a[8];
  a[0] = block[0];
  a[1] = block[1];
  if (a[0] > a[1]) {
    for (uint32_t i = 1; i < 7; ++i) a[i + 1] = ((7 - i) * a[0] + i * a[1]) / 7;
  } else {
    for (uint32_t i = 1; i < 5; ++i) a[i + 1] = ((5 - i) * a[0] + i * a[1]) / 5;
    a[6] = 0;
    a[7] = 255;
  }
  uint64_t bits = 0;
  for (int i = 0; i < 6; ++i) bits |= uint64_t{block[2 + i]} << (8 * i);
  for (int i = 0; i < 16; ++i) alpha[i] = static_cast<uint8_t>(a[(bits >> (3 * i)) & 7]);
}

bool DecodeBlocks(const uint8_t* data, uint32_t w, uint32_t h, uint32_t blockBytes, uint32_t fourCC,
                  GWDecodedImage& out) {
  const uint32_t across = (w + 3) / 4, down = (h + 3) / 4;
  for (uint32_t by = 0; by < down; ++by) {
    for (uint32_t bx = 0; bx < across; ++bx) {
      const uint8_t* block = data + (static_cast<size_t>(by) * across + bx) * blockBytes;
      const uint8_t* colourBlock = blockBytes == 16 ? block + 8 : block;
      uint8_t colours[4][4];
      BlockColours(colourBlock, fourCC == 1, colours);
      uint8_t alpha[16];
      if (fourCC == 3) {
        for (int i = 0; i < 16; ++i) alpha[i] = static_cast<uint8_t>(((block[i / 2] >> (4 * (i % 2))) & 15) * 17);
      } else if (fourCC == 5) {
        InterpolatedAlpha(block, alpha);
      }
      const uint32_t indices = LE32(colourBlock + 4);
      for (uint32_t py = 0; py < 4; ++py) {
        for (uint32_t px = 0; px < 4; ++px) {
          const uint32_t x = bx * 4 + px, y = by * 4 + py;
          if (x >= w || y >= h) continue;
          const uint32_t i = py * 4 + px;
          uint8_t* p = out.pixels.data() + (static_cast<size_t>(y) * w + x) * 4;
          std::memcpy(p, colours[(indices >> (2 * i)) & 3], 4);
          if (fourCC != 1) p[3] = alpha[i];
        }
      }
    }
  }
  return true;
}

// One channel of a plain pixel by its mask: shifted down and widened to eight bits.
uint8_t Channel(uint32_t pixel, uint32_t mask, uint8_t missing) {
  if (!mask) return missing;
  uint32_t shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  const uint32_t top = mask >> shift;
  const uint32_t value = (pixel & mask) >> shift;
  return static_cast<uint8_t>(top >= 255 ? (value >> (32 - __builtin_clz(top) - 8)) : value * 255 / top);
}

}  // namespace

bool GWDecodePNG(const uint8_t* data, uint32_t size, GWDecodedImage& out) {
  out = GWDecodedImage();
  GWImageInfo info;
  // stb_image's sizes are ints, and the check keeps every side within the texture limit.
  if (!GWCheckPNG(data, size, info) || size > 0x7FFFFFFFu) return false;
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 0);
  if (!pixels) return false;
  if (w <= 0 || h <= 0 || channels < 1 || channels > 4 || static_cast<uint32_t>(w) != info.width ||
      static_cast<uint32_t>(h) != info.height) {
    stbi_image_free(pixels);
    return false;
  }
  out.width = static_cast<uint32_t>(w);
  out.height = static_cast<uint32_t>(h);
  out.channels = static_cast<uint32_t>(channels);
  out.pixels.assign(pixels, pixels + static_cast<size_t>(w) * h * channels);
  stbi_image_free(pixels);
  return true;
}

bool GWDecodeDDS(const uint8_t* data, uint32_t size, GWDecodedImage& out) {
  out = GWDecodedImage();
  GWImageInfo info;
  // The check has held every level against the size: the main level is all there.
  if (!GWCheckDDS(data, size, info)) return false;
  const uint32_t w = info.width, h = info.height;
  GWDecodedImage image;
  image.width = w;
  image.height = h;
  image.channels = 4;
  image.pixels.assign(static_cast<size_t>(w) * h * 4, 0);
  const uint8_t* pixels = data + kDDSHeader;
  const uint32_t pixelFlags = LE32(data + kDDSPixelFlags);
  if (info.compressed) {
    const uint32_t code = LE32(data + kDDSFourCC) >> 24;  // the digit of "DXTn"
    const uint32_t fourCC = code - '0';
    if (!(pixelFlags & kDDPFFourCC) || (fourCC != 1 && fourCC != 3 && fourCC != 5)) return false;
    DecodeBlocks(pixels, w, h, fourCC == 1 ? 8 : 16, fourCC, image);
  } else {
    const uint32_t bytes = (pixelFlags & kDDPFAlphaPixels) ? 4 : 3;
    uint32_t masks[4] = {LE32(data + kDDSMasks), LE32(data + kDDSMasks + 4), LE32(data + kDDSMasks + 8),
                         (pixelFlags & kDDPFAlphaPixels) ? LE32(data + kDDSMasks + 12) : 0};
    // A file that names no colour masks holds the usual order: blue, green, red, alpha.
    if (!masks[0] && !masks[1] && !masks[2]) {
      masks[0] = 0xFF0000u;
      masks[1] = 0xFF00u;
      masks[2] = 0xFFu;
      masks[3] = bytes == 4 ? 0xFF000000u : 0;
    }
    const uint32_t all = bytes == 4 ? 0xFFFFFFFFu : 0xFFFFFFu;
    for (uint32_t m : masks)
      if (m & ~all) return false;
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
      const uint8_t* p = pixels + i * bytes;
      const uint32_t v = uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) |
                         (bytes == 4 ? uint32_t{p[3]} << 24 : 0);
      for (int c = 0; c < 4; ++c) image.pixels[i * 4 + c] = Channel(v, masks[c], c == 3 ? 255 : 0);
    }
  }
  out = std::move(image);
  return true;
}

}  // namespace GlimmerwickGfx
