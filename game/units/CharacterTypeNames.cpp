// How level files name unit types: by display name, "Anyone", or a marker inside a
// longer key (speakers of dialogs).
#include <strings.h>

#include <cstring>

#include "game/units/Character.h"
#include "game/units/UnitTypes.h"

namespace Vulmoth {

uint8_t Character::GetTypeByName(const char* name) {
  if (!name) return 0;
  if (strcasecmp(name, "Anyone") == 0) return static_cast<uint8_t>(kUnitTypeAnyone);
  const UnitTypeRow* rows = UnitTypeRows();
  for (uint32_t i = 0; i < kUnitTypeCount; ++i) {
    // The plain soldier's name also begins the equipped soldier's; level files use it
    // for no particular unit.
    if (rows[i].type == 6) continue;
    if (strcasecmp(name, rows[i].displayName) == 0) return static_cast<uint8_t>(rows[i].type);
  }
  static const struct {
    const char* marker;
    uint8_t type;
  } kMarkers[] = {{"_HILL", 1},   {"_BROWN", 13}, {"_DARUVEZIZO", 4}, {"_GOLD", 3},
                  {"_GREEN", 2},  {"_DUZEZ", 25}, {"_ZEDOD", 25}};
  for (const auto& m : kMarkers)
    if (std::strstr(name, m.marker)) return m.type;
  return 0;
}

}  // namespace Vulmoth
