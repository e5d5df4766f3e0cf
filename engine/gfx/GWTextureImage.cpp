// DDS and PNG structure checks, run on a file held in memory before SOIL decodes or
// uploads it. SOIL trusts the sizes a file states (an overflowing width x height, a mip
// count in the billions); these checks hold every size against the bytes there are.
#include "engine/gfx/GWTextureImage.h"

#include <array>
#include <cstring>

namespace GlimmerwickGfx {

namespace {

uint32_t LE32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
uint32_t BE32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
constexpr uint32_t FourCC(char a, char b, char c, char d) {
  return uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16) |
         (uint32_t(uint8_t(d)) << 24);
}

// Header fields, as byte offsets from the start of the file (after the 4-byte magic).
constexpr uint32_t kDDSFileHeader = 128;
constexpr uint32_t kDDSSize = 4, kDDSFlags = 8, kDDSHeight = 12, kDDSWidth = 16, kDDSMipCount = 28;
constexpr uint32_t kDDSPixelSize = 76, kDDSPixelFlags = 80, kDDSFourCC = 84, kDDSCaps1 = 108, kDDSCaps2 = 112;
constexpr uint32_t kDDSDCaps = 0x1, kDDSDHeight = 0x2, kDDSDWidth = 0x4, kDDSDPixelFormat = 0x1000;
constexpr uint32_t kDDPFAlphaPixels = 0x1, kDDPFFourCC = 0x4, kDDPFRGB = 0x40;
constexpr uint32_t kDDSCapsTexture = 0x1000, kDDSCapsMipmap = 0x400000, kDDSCaps2Cubemap = 0x200;

uint32_t LevelBytes(uint32_t w, uint32_t h, bool compressed, uint32_t blockBytes) {
  if (compressed) return ((w + 3) / 4) * ((h + 3) / 4) * blockBytes;
  return w * h * blockBytes;
}

}  // namespace

uint32_t GWCrc32(const uint8_t* data, uint32_t size, uint32_t crc) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (uint32_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

bool GWCheckDDS(const uint8_t* data, uint32_t size, GWImageInfo& info) {
  info = GWImageInfo();
  if (!data || size < kDDSFileHeader) return false;
  if (LE32(data) != FourCC('D', 'D', 'S', ' ') || LE32(data + kDDSSize) != 124) return false;
  const uint32_t needed = kDDSDCaps | kDDSDHeight | kDDSDWidth | kDDSDPixelFormat;
  if ((LE32(data + kDDSFlags) & needed) != needed) return false;
  if (LE32(data + kDDSPixelSize) != 32 || !(LE32(data + kDDSCaps1) & kDDSCapsTexture)) return false;
  // Textures are flat: a cube map's six faces are no texture's.
  if (LE32(data + kDDSCaps2) & kDDSCaps2Cubemap) return false;
  const uint32_t pixelFlags = LE32(data + kDDSPixelFlags);
  uint32_t blockBytes = 0;
  bool compressed = false;
  if (pixelFlags & kDDPFFourCC) {
    const uint32_t fourCC = LE32(data + kDDSFourCC);
    if (fourCC == FourCC('D', 'X', 'T', '1'))
      blockBytes = 8;
    else if (fourCC == FourCC('D', 'X', 'T', '3') || fourCC == FourCC('D', 'X', 'T', '5'))
      blockBytes = 16;
    else
      return false;
    compressed = true;
  } else if (pixelFlags & kDDPFRGB) {
    // SOIL takes three bytes a pixel, four with the alpha flag, whatever the bit count says.
    blockBytes = (pixelFlags & kDDPFAlphaPixels) ? 4 : 3;
  } else {
    return false;
  }
  const uint32_t w = LE32(data + kDDSWidth);
  const uint32_t h = LE32(data + kDDSHeight);
  if (w == 0 || h == 0 || w > kGWMaxTextureSide || h > kGWMaxTextureSide) return false;
  uint32_t levels = 1;
  const uint32_t mipCount = LE32(data + kDDSMipCount);
  if ((LE32(data + kDDSCaps1) & kDDSCapsMipmap) && mipCount > 1) {
    uint32_t most = 1;
    for (uint32_t side = w > h ? w : h; side > 1; side >>= 1) ++most;
    if (mipCount > most) return false;
    levels = mipCount;
  }
  uint64_t total = 0;
  for (uint32_t i = 0; i < levels; ++i) {
    const uint32_t lw = (w >> i) ? (w >> i) : 1;
    const uint32_t lh = (h >> i) ? (h >> i) : 1;
    total += LevelBytes(lw, lh, compressed, blockBytes);
  }
  if (total > uint64_t{size} - kDDSFileHeader) return false;
  info.width = w;
  info.height = h;
  info.compressed = compressed;
  info.mipLevels = levels;
  return true;
}

bool GWCheckPNG(const uint8_t* data, uint32_t size, GWImageInfo& info) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  info = GWImageInfo();
  if (!data || size < 8 || std::memcmp(data, kSignature, 8) != 0) return false;
  uint32_t at = 8;
  bool sawHeader = false, sawData = false;
  while (true) {
    if (size - at < 12) return false;  // a chunk is at least length, type and CRC
    const uint32_t length = BE32(data + at);
    if (length > size - at - 12) return false;
    const uint8_t* type = data + at + 4;
    const uint8_t* body = type + 4;
    if (GWCrc32(type, length + 4) != BE32(body + length)) return false;
    if (!sawHeader) {
      if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) return false;
      const uint32_t w = BE32(body), h = BE32(body + 4);
      const uint8_t depth = body[8], colour = body[9];
      if (w == 0 || h == 0 || w > kGWMaxTextureSide || h > kGWMaxTextureSide) return false;
      // Greyscale, RGB, palette, grey + alpha, RGBA, with the depths each allows.
      bool known = false;
      switch (colour) {
        case 0:
          known = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
          break;
        case 3:
          known = depth == 1 || depth == 2 || depth == 4 || depth == 8;
          break;
        case 2:
        case 4:
        case 6:
          known = depth == 8 || depth == 16;
          break;
        default:
          break;
      }
      if (!known || body[10] != 0 || body[11] != 0 || body[12] > 1) return false;
      info.width = w;
      info.height = h;
      sawHeader = true;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      sawData = true;
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      return sawData;
    }
    at += length + 12;
  }
}

}  // namespace GlimmerwickGfx
