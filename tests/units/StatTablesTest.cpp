// The generated statistics tables: loading the two files (rows found anywhere the search
// finds them, missing and mistyped parts left as they were), the band lookups (the first
// row holding the key wins) and the action-point cost bonus, which never wraps a cost.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/GWMessageBox.h"
#include "game/units/StatTables.h"
#include "tests/units/UnitsFixtures.h"

using Vulmoth::StatRangeRow;
using Vulmoth::StatTables;

namespace {
const char kSkills[] = R"({
  "Skills": {
    "ArtilleryStrikeSkill": {"default": 11},
    "ChemicalProtectionSkill": {"default": 300},
    "VulmothMythosSkill": {"default": "high"},
    "FirearmHandgunSkill": {"Nested": {"default": 14}},
    "FirearmRifleSkill": {"default": 15.7},
    "FirearmShotgunSkill": 16,
    "FirstAidSkill": {"default": 18},
    "MartialArtsSkill": {"default": -1},
    "PsychoanalysisSkill": {"default": null},
    "EnemyCloseCombatSkill": {"default": 21},
    "EnemyRangedCombatSkill": {"default": 22}
  },
  "SkillsAPcostBonus": {
    "Range0": {"Start": 0, "End": 49, "APCost": 0},
    "Range1": {"Start": 40, "End": 74, "APCost": 1},
    "Range2": {"Start": 75, "End": 89, "APCost": "two"},
    "Range3": {"Start": 90, "End": 99, "APCost": 258}
  }
})";

const char kGenerated[] = R"({
  "SpellPowerBonus": {
    "Range0": {"Start": 0, "End": 9, "SpellPowerBonusMin": 0, "SpellPowerBonusMax": 1},
    "Range1": {"Start": 10, "End": 19, "SpellPowerBonusMin": 1, "SpellPowerBonusMax": 2},
    "Range2": {"Start": 15, "End": 29, "SpellPowerBonusMin": 9, "SpellPowerBonusMax": 9},
    "Range5": {"Start": 40, "End": 51, "SpellPowerBonusMin": 4, "SpellPowerBonusMax": 6},
    "Range6": {"Start": 52, "End": 255, "SpellPowerBonusMin": 7, "SpellPowerBonusMax": 8}
  },
  "MeleeDamageBonus": {
    "Range0": {"Start": 0, "End": 20, "MeleeDamageBonusMin": 1, "MeleeDamageBonusMax": 3},
    "Range7": {"Start": 21, "End": 255, "MeleeDamageBonusMin": [5], "MeleeDamageBonusMax": 9}
  },
  "RevivalTimeCalculation": {
    "Range0": {"Start": 20, "End": 25, "RevivalTimeValue": 3},
    "Range1": {"Start": 26, "End": "thirty", "RevivalTimeValue": 260}
  },
  "Level": {
    "CriticalHitThreshold": {
      "Range0": {"Start": 0, "End": 50, "CriticalHitThresholdMax": 5},
      "Range3": {"Start": 51, "End": 510, "CriticalHitThresholdMax": 10}
    }
  },
  "ActionPointsCalculation": {
    "Range0": {"Start": 0, "End": 99, "APValue": 6},
    "Range24": {"Start": 100, "End": 510, "APValue": 12},
    "Range25": {"Start": 0, "End": 510, "APValue": 99}
  }
})";
}  // namespace

class StatTablesLoad : public UnitsTest::JsonFolder {};

// One process, one set of tables: the loads below build on each other in order.
TEST_F(StatTablesLoad, RowsFoundAreStoredAndEverythingElseIsKept) {
  Write("SkillList.json", kSkills);
  Write("GeneratedCharacterStats.json", kGenerated);
  StatTables::LoadStatTables();
  EXPECT_TRUE(GlimmerwickPlatform::GWMessageBoxLog().empty());

  // Skill defaults: low 8 bits; the search goes below the skill's object; a skill
  // without a number keeps its old default (0); a missing skill (index 6) too.
  const int defaults[StatTables::kSkillCount] = {11, 44, 0, 14, 15, 0, 0, 18, 255, 0, 21, 22};
  for (int i = 0; i < StatTables::kSkillCount; ++i) EXPECT_EQ(StatTables::SkillDefault(i), defaults[i]) << i;
  EXPECT_EQ(StatTables::SkillDefault(-1), 0);
  EXPECT_EQ(StatTables::SkillDefault(12), 0);

  const struct {
    const char* what;
    const StatRangeRow* row;
    StatRangeRow expected;
  } rows[] = {
      {"AP-cost 2: text keeps the value", &StatTables::apCostBonus[2], {75, 89, 0, 0}},
      {"AP-cost 3", &StatTables::apCostBonus[3], {90, 99, 258, 0}},
      {"spell 2", &StatTables::spellPowerBonus[2], {15, 29, 9, 9}},
      {"spell 3: missing", &StatTables::spellPowerBonus[3], {0, 0, 0, 0}},
      {"spell 5", &StatTables::spellPowerBonus[5], {40, 51, 4, 6}},
      {"melee 7: an array keeps the minimum", &StatTables::meleeDamageBonus[7], {21, 255, 0, 9}},
      {"revival 1: text keeps the end", &StatTables::revivalTime[1], {26, 0, 260, 0}},
      {"critical 3: found below another member", &StatTables::criticalHitThreshold[3], {51, 510, 10, 0}},
      {"AP 24", &StatTables::actionPoints[24], {100, 510, 12, 0}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(r.row->Start, r.expected.Start);
    EXPECT_EQ(r.row->End, r.expected.End);
    EXPECT_EQ(r.row->Value, r.expected.Value);
    EXPECT_EQ(r.row->Value2, r.expected.Value2);
  }

  int32_t min = -1, max = -1, value = -1;
  const struct {
    int POW;
    int min, max;
  } spell[] = {
      {0, 0, 1},  {9, 0, 1},  {10, 1, 2}, {19, 1, 2}, {20, 9, 9}, {15, 1, 2},
      {30, 0, 0}, {45, 4, 6}, {52, 0, 0}, {-1, 0, 0}};  // overlap: the first row wins; Range6 is not read
  for (const auto& s : spell) {
    StatTables::SpellPowerBonus(s.POW, min, max);
    EXPECT_EQ(min, s.min) << s.POW;
    EXPECT_EQ(max, s.max) << s.POW;
  }
  StatTables::MeleeDamageBonus(100, min, max);
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 9);
  // POW 12 and STR 10 fall into the row 20 to 25: 3; with no row: 0. The 260 of a row
  // whose end is 0 is never reached.
  EXPECT_EQ(StatTables::RevivalTime(12 + 10), 3);
  EXPECT_EQ(StatTables::RevivalTime(26), 0);
  EXPECT_EQ(StatTables::RevivalTime(0), 0);  // row 1 is (26, 0); rows 2, 3 are (0, 0) ...
  EXPECT_TRUE(StatTables::CriticalHitThreshold(50, value));
  EXPECT_EQ(value, 5);
  EXPECT_TRUE(StatTables::ActionPoints(510, value));
  EXPECT_EQ(value, 12);
  value = -1;
  EXPECT_FALSE(StatTables::ActionPoints(511, value));
  EXPECT_EQ(value, -1);

  // The bonus follows the value set last, whatever skill it was; a value in no row
  // leaves the bonus alone.
  uint8_t bonus = 77;
  EXPECT_TRUE(StatTables::APCostBonusFor(70, bonus));
  EXPECT_EQ(bonus, 1);
  EXPECT_TRUE(StatTables::APCostBonusFor(45, bonus));  // 40 to 49 overlap: row 0 first
  EXPECT_EQ(bonus, 0);
  EXPECT_TRUE(StatTables::APCostBonusFor(95, bonus));
  EXPECT_EQ(bonus, 2);  // 258 in a byte
  EXPECT_FALSE(StatTables::APCostBonusFor(150, bonus));
  EXPECT_EQ(bonus, 2);

  // A second load overwrites only what it finds.
  Write("GeneratedCharacterStats.json", R"({"RevivalTimeCalculation": {"Range0": {"RevivalTimeValue": 4}}})");
  Write("SkillList.json", R"({"SkillsAPcostBonus": {"Range1": {"APCost": 3}}})");
  StatTables::LoadStatTables();
  EXPECT_EQ(StatTables::RevivalTime(22), 4);
  EXPECT_EQ(StatTables::revivalTime[0].Start, 20);
  EXPECT_TRUE(StatTables::APCostBonusFor(70, bonus));
  EXPECT_EQ(bonus, 3);
  EXPECT_EQ(StatTables::SkillDefault(0), 11);
  StatTables::SpellPowerBonus(45, min, max);
  EXPECT_EQ(max, 6);

  // Files that do not load or parse change nothing (the JSON layer's boxes are shown).
  Write("SkillList.json", "{ broken");
  std::remove((dir_ + "/GeneratedCharacterStats.json").c_str());
  StatTables::LoadStatTables();
  EXPECT_EQ(GlimmerwickPlatform::GWMessageBoxLog().size(), 7u);
  EXPECT_EQ(StatTables::SkillDefault(1), 44);
  EXPECT_EQ(StatTables::RevivalTime(22), 4);
  EXPECT_TRUE(StatTables::CriticalHitThreshold(100, value));
  EXPECT_EQ(value, 10);
}

TEST(APCostBonus, ACostIsReducedButNeverWrapsNorReachesZero) {
  const struct {
    int cost, bonus, expected;
  } cases[] = {
      {5, 0, 5}, {5, 2, 3}, {4, 3, 1}, {3, 3, 1}, {1, 2, 1}, {2, 255, 1}, {255, 1, 254}, {0, 0, 0}, {0, 2, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StatTables::ReducedAPCost(static_cast<uint8_t>(c.cost), static_cast<uint8_t>(c.bonus)),
              c.expected)
        << c.cost << " - " << c.bonus;
}
