// Item references of unit records over arbitrary bytes: weapon, armour and equipment
// references read one after the other until the image ends, each either making its item, leaving the
// slot empty or reporting the end inside a reference.
#include <cstdint>
#include <cstring>

#include "engine/framework/GWFile.h"
#include "game/units/Armour.h"
#include "game/units/Equipment.h"
#include "game/units/Weapon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GlimmerwickFramework::GWFile file;
  file.OpenMemory(data, static_cast<uint32_t>(size > 1u << 20 ? 1u << 20 : size));
  // Each reference consumes at least its name's length word, so the loop ends.
  for (int i = 0; i < 256; ++i) {
    bool more = false;
    if (i % 3 == 0) {
      Vulmoth::Weapon* weapon = nullptr;
      more = Vulmoth::Weapon::LoadRef(file, weapon);
      delete weapon;
    } else if (i % 3 == 1) {
      Vulmoth::Armour* armour = nullptr;
      more = Vulmoth::Armour::LoadRef(file, armour);
      delete armour;
    } else {
      Vulmoth::Equipment* item = nullptr;
      more = Vulmoth::Equipment::LoadRef(file, item);
      delete item;
    }
    if (!more) break;
  }
  return 0;
}
