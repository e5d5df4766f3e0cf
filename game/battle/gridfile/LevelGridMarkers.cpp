// Marker and name texts of grid files.
#include "game/battle/gridfile/LevelGridMarkers.h"

#include <strings.h>

#include <cstring>
#include <string>

namespace Vulmoth {
namespace {
// The number n (1 to count) for which the text is "<prefix> n" without regard to case, or 0.
uint32_t Numbered(const char* text, const char* prefix, uint32_t count) {
  // The whole text is compared with each spelling in turn. For the prefix "Objective" and a count
  // of 20, "objective 7" gives 7, while "Objective 07" and "Objective 21" give 0.
  for (uint32_t n = 1; n <= count; ++n)
    if (strcasecmp(text, (std::string(prefix) + " " + std::to_string(n)).c_str()) == 0) return n;
  return 0;
}
}  // namespace

// Tries the fixed texts first, then the numbered ones. A null or unknown text gives kNone with
// number 0.
GridMarker ClassifyGridMarker(const char* text) {
  GridMarker m;
  if (!text) return m;
  static const struct {
    const char* text;
    GridMarker::Kind kind;
  } kPlain[] = {{"Guest Start", GridMarker::kGuestStart},
                {"Guest End", GridMarker::kGuestEnd},
                {"Dressing Station", GridMarker::kDressingStation},
                {"Dressing Station Table", GridMarker::kDressingStationTable},
                {"Mustard Gas", GridMarker::kMustardGas},
                {"Env Smoke", GridMarker::kEnvSmoke},
                {"Machine Smoke", GridMarker::kMachineSmoke}};
  static const struct {
    const char* prefix;
    uint32_t count;
    GridMarker::Kind kind;
  } kNumbered[] = {{"Spawn Objective", GridMarker::kSpawnObjectives, GridMarker::kSpawnObjective},
                   {"Spawn Message", GridMarker::kSpawnMessages, GridMarker::kSpawnMessage},
                   {"Objective", GridMarker::kObjectives, GridMarker::kObjective}};
  for (const auto& p : kPlain)
    if (strcasecmp(text, p.text) == 0) {
      m.kind = p.kind;
      return m;
    }
  // A failed try sets the number back to 0, so a text that matches no prefix leaves with number 0.
  // The order of the prefixes does not matter, because Numbered matches whole texts.
  for (const auto& n : kNumbered)
    if ((m.number = Numbered(text, n.prefix, n.count)) != 0) {
      m.kind = n.kind;
      return m;
    }
  return m;
}

// Null gives 0, and so does a spelling such as "Player Slot 01", since the comparison is exact.
int PlayerSlotOfName(const char* name) {
  if (!name) return 0;
  for (int n = 1; n <= kPlayerSlots; ++n)
    if (std::strcmp(name, ("Player Slot " + std::to_string(n)).c_str()) == 0) return n;
  return 0;
}

}  // namespace Vulmoth
