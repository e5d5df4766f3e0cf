// Hand-built image files for the texture tests: PNGs whose chunks are laid out byte by
// byte (RGBA pixels in stored, uncompressed zlib blocks, the first bytes of the picture
// a marker, the rest zero; or an IDAT of any bytes) and DDS files with a header at its
// fixed offsets and levels filled with a marker byte.
#pragma once
#include <cstdint>
#include <string>

#include "engine/gfx/GWTextureImage.h"

namespace ImageBytes {

inline void PutBE32(std::string& s, uint32_t v) {
  for (int i = 3; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
inline void PutLE32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline std::string Chunk(const char type[4], const std::string& body) {
  std::string c;
  PutBE32(c, static_cast<uint32_t>(body.size()));
  std::string typed(type, 4);
  typed += body;
  c += typed;
  PutBE32(c, GlimmerwickGfx::GWCrc32(reinterpret_cast<const uint8_t*>(typed.data()),
                                     static_cast<uint32_t>(typed.size())));
  return c;
}

inline std::string Ihdr(uint32_t w, uint32_t h, uint8_t depth = 8, uint8_t colour = 6,
                        uint8_t interlace = 0) {
  std::string b;
  PutBE32(b, w);
  PutBE32(b, h);
  b += static_cast<char>(depth);
  b += static_cast<char>(colour);
  b += '\0';
  b += '\0';
  b += static_cast<char>(interlace);
  return Chunk("IHDR", b);
}

inline const std::string& Signature() {
  static const std::string s("\x89PNG\r\n\x1a\n", 8);
  return s;
}

// A PNG whose IDAT holds `idat` as it stands (a marker, damaged data).
inline std::string PngWithData(uint32_t w, uint32_t h, const std::string& idat) {
  return Signature() + Ihdr(w, h) + Chunk("IDAT", idat) + Chunk("IEND", "");
}

// The zlib stream of `raw` in stored blocks, with its Adler-32.
inline std::string StoredZlib(const std::string& raw) {
  std::string z("\x78\x01", 2);
  size_t at = 0;
  do {
    const size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
    z += static_cast<char>(at + n == raw.size() ? 1 : 0);
    z += static_cast<char>(n & 0xFF);
    z += static_cast<char>(n >> 8);
    z += static_cast<char>(~n & 0xFF);
    z += static_cast<char>((~n >> 8) & 0xFF);
    z += raw.substr(at, n);
    at += n;
  } while (at < raw.size());
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  PutBE32(z, (b << 16) | a);
  return z;
}

// A whole, decodable RGBA PNG whose picture starts with the bytes of `marker`.
inline std::string Png(uint32_t w, uint32_t h, const std::string& marker = "pixels") {
  std::string picture(static_cast<size_t>(w) * h * 4, '\0');
  picture.replace(0, marker.size() < picture.size() ? marker.size() : picture.size(), marker);
  std::string raw;
  for (uint32_t y = 0; y < h; ++y) raw += '\0' + picture.substr(static_cast<size_t>(y) * w * 4, w * 4);
  return PngWithData(w, h, StoredZlib(raw));
}

// A DDS of DXT1 blocks (or uncompressed RGB / RGBA when fourCC is empty) with `mips`
// levels (0: no mip flag), every level's bytes set to `fill`; `missing` bytes cut off
// the end.
inline std::string Dds(uint32_t w, uint32_t h, uint32_t mips, const char* fourCC = "DXT1", bool alpha = false,
                       char fill = 'M', uint32_t missing = 0) {
  std::string d(128, '\0');
  d.replace(0, 4, "DDS ");
  PutLE32(d, 4, 124);
  PutLE32(d, 8, 0x1 | 0x2 | 0x4 | 0x1000 | (mips ? 0x20000 : 0));
  PutLE32(d, 12, h);
  PutLE32(d, 16, w);
  PutLE32(d, 28, mips);
  PutLE32(d, 76, 32);
  const bool compressed = fourCC && *fourCC;
  PutLE32(d, 80, compressed ? 0x4 : (0x40 | (alpha ? 0x1 : 0)));
  if (compressed) d.replace(84, 4, fourCC, 4);
  PutLE32(d, 108, 0x1000 | (mips ? 0x400000 : 0));
  const uint32_t block = compressed ? (std::string(fourCC) == "DXT1" ? 8 : 16) : (alpha ? 4 : 3);
  const uint32_t levels = mips ? mips : 1;
  uint64_t bytes = 0;
  for (uint32_t i = 0; i < levels && i < 32; ++i) {
    const uint32_t lw = (w >> i) ? (w >> i) : 1, lh = (h >> i) ? (h >> i) : 1;
    bytes += compressed ? uint64_t((lw + 3) / 4) * ((lh + 3) / 4) * block : uint64_t(lw) * lh * block;
  }
  if (bytes < (1u << 24)) d.append(static_cast<size_t>(bytes), fill);
  d.resize(d.size() - missing);
  return d;
}

// The channel masks of a plain DDS (red, green, blue, alpha).
inline std::string WithMasks(std::string dds, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  PutLE32(dds, 92, r);
  PutLE32(dds, 96, g);
  PutLE32(dds, 100, b);
  PutLE32(dds, 104, a);
  return dds;
}

// The PNG with the first byte of its first IDAT's compressed data inverted (past the
// two-byte zlib header) and that chunk's CRC made right again: damage only a decoder sees.
inline std::string WithDamagedPixels(std::string png) {
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t length = (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
                            (uint32_t(uint8_t(png[at + 2])) << 8) | uint8_t(png[at + 3]);
    if (png.compare(at + 4, 4, "IDAT") == 0) {
      png[at + 10] = static_cast<char>(png[at + 10] ^ 0xFF);
      const uint32_t crc = GlimmerwickGfx::GWCrc32(reinterpret_cast<const uint8_t*>(png.data() + at + 4), length + 4);
      std::string be;
      PutBE32(be, crc);
      png.replace(at + 8 + length, 4, be);
      return png;
    }
    at += length + 12;
  }
  return png;
}

}  // namespace ImageBytes
