// The statistics tables before anything is loaded (a process of its own, so that no load
// came first): every row is (0, 0) with zero values, so only a key of 0 finds a row.
#include <gtest/gtest.h>

#include "game/units/StatTables.h"

using Vulmoth::StatTables;

TEST(StatTablesBeforeLoad, OnlyKeyZeroMatchesAndGivesZeros) {
  int32_t min = -1, max = -1, value = -1;
  StatTables::SpellPowerBonus(0, min, max);
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 0);
  EXPECT_EQ(StatTables::FindRow(StatTables::actionPoints, StatTables::kActionPointsRows, 0),
            &StatTables::actionPoints[0]);
  EXPECT_TRUE(StatTables::ActionPoints(0, value));
  EXPECT_EQ(value, 0);
  EXPECT_EQ(StatTables::RevivalTime(0), 0);
  uint8_t bonus = 9;
  EXPECT_TRUE(StatTables::APCostBonusFor(0, bonus));
  EXPECT_EQ(bonus, 0);

  bonus = 9;
  value = -1;
  EXPECT_FALSE(StatTables::APCostBonusFor(1, bonus));
  EXPECT_EQ(bonus, 9);
  EXPECT_FALSE(StatTables::ActionPoints(1, value));
  EXPECT_FALSE(StatTables::CriticalHitThreshold(1, value));
  EXPECT_EQ(value, -1);
  min = max = -1;
  StatTables::MeleeDamageBonus(1, min, max);
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 0);
  for (int i = 0; i < StatTables::kSkillCount; ++i) EXPECT_EQ(StatTables::SkillDefault(i), 0);
}
