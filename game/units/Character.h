// A unit of either side: on the battle grid, as the prototype of its type, or in the
// roster between missions.
#pragma once
#include <cstdint>

namespace Vulmoth {

class Character {
 public:
  // The unit type id a level file means by a name: 42 for "Anyone", the type of a
  // display name compared without regard to case (except "British Soldier", which
  // stands for no particular type), else a type marker inside a longer name; 0 for none.
  static uint8_t GetTypeByName(const char* name);
};

}  // namespace Vulmoth
