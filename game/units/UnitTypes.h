// The 39 unit types (1 to 13 the squad, 14 to 39 enemies and creatures): what the
// factory makes for each display name, and where its statistics and models come from.
#pragma once
#include <cstdint>

namespace Vulmoth {

constexpr uint32_t kUnitTypeCount = 39;
// Objectives and cut scenes name no particular unit with this type; no row has it.
constexpr uint32_t kUnitTypeAnyone = 42;

struct UnitTypeRow {
  uint32_t type;
  const char* className;
  const char* statsFile;    // a file of the "Json" mount
  const char* displayName;  // at most 31 bytes
  uint32_t nameTextId;      // the unit's name text; 0 when a name is drawn at random
  uint16_t modelFiles[2];   // file-name ids of the asset files with the models, in loading order
  uint8_t modelFileCount;
};

// One entry of an animation list: the slot of the unit's animation table and the file-name
// id of the asset file holding the animation set (named by the file name before its
// first ".").
struct UnitAnimationEntry {
  uint8_t index;
  uint16_t fileId;
};
struct UnitAnimationList {
  const UnitAnimationEntry* entries;  // in the order the factory loads them
  uint8_t count;
};
// The animation list a unit type's prototype is filled from: the squad's for player-side
// humans, else its family's; null for a type without one (no animations).
const UnitAnimationList* UnitAnimationListOf(uint32_t type);

// Rows in type order: row i has type i + 1.
const UnitTypeRow* UnitTypeRows();
// The row of an exact (case-sensitive) display name, or null.
const UnitTypeRow* FindUnitTypeRow(const char* displayName);
// The row of a type id 1 to 39, or null.
const UnitTypeRow* UnitTypeRowById(uint32_t type);

}  // namespace Vulmoth
