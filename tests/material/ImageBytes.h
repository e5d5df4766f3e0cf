// Hand-built image files for the texture tests: PNGs whose chunks are laid out byte by
// byte (the IDAT holds a marker, not pixels: the checks never inflate it) and DDS files
// with a header at its fixed offsets and levels filled with a marker byte.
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

// A structurally whole PNG whose IDAT carries `marker`.
inline std::string Png(uint32_t w, uint32_t h, const std::string& marker = "pixels") {
  return Signature() + Ihdr(w, h) + Chunk("IDAT", marker) + Chunk("IEND", "");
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

}  // namespace ImageBytes
