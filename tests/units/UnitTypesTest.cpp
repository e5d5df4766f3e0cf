// The unit type table and the names level files give unit types.
#include <gtest/gtest.h>

#include <cstring>

#include "game/units/Character.h"
#include "game/units/UnitTypes.h"

using namespace Vulmoth;

// Row i must hold type i + 1, so a type id can be turned into a row index by subtracting one. Both
// lookups are compared by address, so two rows with the same display name would fail here: one
// name can only give back one row.
TEST(UnitTypes, RowsInTypeOrderWithShortNames) {
  const UnitTypeRow* rows = UnitTypeRows();
  for (uint32_t i = 0; i < kUnitTypeCount; ++i) {
    EXPECT_EQ(rows[i].type, i + 1);
    EXPECT_LE(std::strlen(rows[i].displayName), 31u) << rows[i].displayName;
    EXPECT_GE(rows[i].modelFileCount, 1);
    EXPECT_EQ(FindUnitTypeRow(rows[i].displayName), &rows[i]);
    EXPECT_EQ(UnitTypeRowById(i + 1), &rows[i]);
  }
  EXPECT_EQ(FindUnitTypeRow("german soldier"), nullptr);  // the factory's lookup is exact
  EXPECT_EQ(UnitTypeRowById(0), nullptr);
  EXPECT_EQ(UnitTypeRowById(40), nullptr);
  // 42 is what GetTypeByName gives for "ANYONE", yet it has no row and no animation list, so code
  // that goes from a name to a row must be ready for null.
  EXPECT_EQ(UnitTypeRowById(42), nullptr);
  EXPECT_EQ(FindUnitTypeRow(nullptr), nullptr);
}

TEST(UnitTypes, TypeByName) {
  // GetTypeByName is looser than FindUnitTypeRow: it ignores case and accepts names with extra
  // text around them. The part it looks for still has to be there, so "x_HILL_GOLD" gives 1 and
  // "x_gold" gives 0, the result for no type. "Dark Young 2" must give 38 and not the 39 of the
  // plain "dark young".
  const struct {
    const char* name;
    int type;
  } cases[] = {
      {"british soldier equip", 7},
      {"British Soldier", 0},
      {"ANYONE", 42},
      {"Speaker_DARUVEZIZO_1", 4},
      {"German Soldier", 14},
      {"dark young", 39},
      {"Dark Young 2", 38},
      {"x_HILL_GOLD", 1},
      {"x_gold", 0},
      {"Nobody", 0},
      {"", 0},
      {"Docktor_ZEDOD", 25},
  };
  for (const auto& c : cases) EXPECT_EQ(Character::GetTypeByName(c.name), c.type) << c.name;
  EXPECT_EQ(Character::GetTypeByName(nullptr), 0);
}

namespace {
// The file-name id at an animation table slot of a type's list, or -1 when the slot is empty.
int AnimationAt(uint32_t type, uint8_t index) {
  const UnitAnimationList* list = UnitAnimationListOf(type);
  // A null list ends the loop at once and gives -1, the same answer as an empty slot.
  for (uint8_t i = 0; list && i < list->count; ++i)
    if (list->entries[i].index == index) return list->entries[i].fileId;
  return -1;
}
}  // namespace

TEST(UnitTypes, AnimationListsByFamily) {
  // A fileId of -1 expects the slot to be empty: type 29 has 10 entries and none of them is for
  // slot 8.
  const struct {
    uint32_t type;
    int count;
    uint8_t index;
    int fileId;
  } cases[] = {
      {1, 22, 18, 95},   {13, 22, 2, 95},  {7, 22, 21, 178}, {14, 16, 9, 117}, {25, 16, 15, 4},
      {26, 10, 11, 212}, {29, 10, 8, -1},  {31, 8, 8, 191},  {33, 8, 5, -1},   {30, 12, 9, 88},
      {34, 12, 5, 257},  {35, 12, 0, 206}, {36, 7, 0, -1},   {36, 7, 8, 9},    {37, 5, 2, -1},
      {37, 5, 7, 248},   {38, 7, 3, 3},    {39, 7, 5, -1},
  };
  for (const auto& c : cases) {
    const UnitAnimationList* list = UnitAnimationListOf(c.type);
    ASSERT_NE(list, nullptr) << c.type;
    EXPECT_EQ(list->count, c.count) << c.type;
    EXPECT_EQ(AnimationAt(c.type, c.index), c.fileId) << c.type << " slot " << int(c.index);
  }
  // The squad's files load in their fixed order; no slot is given twice in any list.
  const uint8_t squadOrder[] = {4, 5, 6, 7, 8, 19, 9, 10, 0, 1, 14, 15, 11, 13, 12, 16, 17, 18, 20, 21, 3, 2};
  const UnitAnimationList* squad = UnitAnimationListOf(6);
  // sizeof gives the number of entries only because each element is a single byte.
  for (size_t i = 0; i < sizeof squadOrder; ++i) EXPECT_EQ(squad->entries[i].index, squadOrder[i]) << i;
  for (uint32_t type = 1; type <= kUnitTypeCount; ++type) {
    const UnitAnimationList* list = UnitAnimationListOf(type);
    // One bit for each slot already met: slot 5 sets 0x20, and a second entry for slot 5 finds
    // that bit set. Slots must stay below 32 to fit.
    uint32_t seen = 0;
    for (uint8_t i = 0; i < list->count; ++i) {
      EXPECT_FALSE(seen & (1u << list->entries[i].index)) << type;
      seen |= 1u << list->entries[i].index;
    }
  }
  for (uint32_t none : {0u, 40u, 42u}) EXPECT_EQ(UnitAnimationListOf(none), nullptr) << none;
}
