// The unit type table and the names level files give unit types.
#include <gtest/gtest.h>

#include <cstring>

#include "game/units/Character.h"
#include "game/units/UnitTypes.h"

using namespace Vulmoth;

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
  EXPECT_EQ(UnitTypeRowById(42), nullptr);
  EXPECT_EQ(FindUnitTypeRow(nullptr), nullptr);
}

TEST(UnitTypes, TypeByName) {
  const struct {
    const char* name;
    int type;
  } cases[] = {
      {"british soldier equip", 7}, {"British Soldier", 0},     {"ANYONE", 42},
      {"Speaker_DARUVEZIZO_1", 4},  {"German Soldier", 14},     {"dark young", 39},
      {"Dark Young 2", 38},         {"x_HILL_GOLD", 1},         {"x_gold", 0},
      {"Nobody", 0},                {"", 0},                    {"Docktor_ZEDOD", 25},
  };
  for (const auto& c : cases) EXPECT_EQ(Character::GetTypeByName(c.name), c.type) << c.name;
  EXPECT_EQ(Character::GetTypeByName(nullptr), 0);
}
