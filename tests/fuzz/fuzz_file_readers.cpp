// Every reader of the file object over an arbitrary memory image.
#include <cstdint>
#include <string>

#include "engine/framework/GWFile.h"
#include "engine/gfx/GWMatrix44.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GlimmerwickFramework::GWFile f;
  f.OpenMemory(data, static_cast<uint32_t>(size));
  std::string s;
  char buf[16];
  GlimmerwickGfx::GWMatrix44 m;
  // Each round takes at least its selector byte, and 64 rounds at most bound the work on a long
  // input.
  for (int round = 0; round < 64 && f.Remaining() > 0; ++round) {
    switch (f.ReadU8() % 8) {
      case 0: f.ReadU16(); break;
      case 1: f.ReadI16(); break;
      case 2: f.ReadU32(); break;
      case 3: f.ReadFloat(); break;
      case 4: f.ReadStdString(s); break;
      case 5: f.ReadString(buf, sizeof buf); break;
      case 6: f.ReadMatrix(m.m); break;
      // The second byte gives the length modulo 16, so 35 asks for 3 bytes and 255 for 15, within
      // buf.
      default: f.Read(buf, f.ReadU8() % sizeof buf); break;
    }
  }
  return 0;
}
