// Unit records of saves over arbitrary bytes, read one after the other until the image
// ends: each makes its roster unit (from a small statistics file of its own, so that the
// fields and items of a readable record are set), makes nothing for an unknown type, or
// reports the end inside a record; nothing is read past the image.
#include <cstdint>
#include <cstdlib>

#include "engine/framework/GWFile.h"
#include "game/units/Character.h"
#include "tests/fuzz/FuzzUnitStats.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Files the stand-in data does not have would ask for a message box.
  setenv("GW_HEADLESS", "1", 1);
  MountUnitStats("gw_fuzz_unit_records");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GlimmerwickFramework::GWFile file;
  file.OpenMemory(data, static_cast<uint32_t>(size > 1u << 20 ? 1u << 20 : size));
  // Each record takes at least its type word, so the loop ends.
  for (int i = 0; i < 64; ++i) {
    Vulmoth::Character* unit = nullptr;
    const bool read = Vulmoth::Character::LoadState(file, unit);
    delete unit;
    if (!read || file.Remaining() == 0) break;
  }
  return 0;
}
