// Reads that succeed only when the bytes are there. The readers of saved records check
// every field, count and length against what is left of the file before they take it:
// a file's plain readers give zeros past its end, so a cut or damaged record would
// otherwise read on as zeros, or ask for as much memory as a damaged length claims.
#pragma once
#include <cstdint>
#include <string>

#include "engine/framework/GWFile.h"

namespace GlimmerwickFramework {

inline bool TakeBytes(GWFile& f, void* out, uint32_t n) {
  if (f.Remaining() < n) return false;
  if (n) f.Read(out, n);
  return true;
}

inline bool TakeU8(GWFile& f, uint8_t& v) { return TakeBytes(f, &v, 1); }

inline bool TakeU32(GWFile& f, uint32_t& v) {
  if (f.Remaining() < 4) return false;
  v = f.ReadU32();
  return true;
}

inline bool TakeFloat(GWFile& f, float& v) {
  if (f.Remaining() < 4) return false;
  v = f.ReadFloat();
  return true;
}

// A counted string (its length counts the terminating zero); the text is what comes
// before its first zero.
inline bool TakeString(GWFile& f, std::string& out) {
  uint32_t length = 0;
  if (!TakeU32(f, length) || f.Remaining() < length) return false;
  std::string raw(length, '\0');
  if (length) f.Read(&raw[0], length);
  out.assign(raw.c_str());
  return true;
}

}  // namespace GlimmerwickFramework
