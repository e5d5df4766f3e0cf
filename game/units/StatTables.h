// The banded tables from which several unit numbers are derived instead of being stored
// per unit: skill defaults and the action-point cost bonus a skill value grants
// ("SkillList.json"), spell power and melee damage bonuses, revival time, critical hit
// threshold and action points ("GeneratedCharacterStats.json").
//
// The tables are global and all zero until the first load; each load overwrites only
// the rows it finds. The lookups take the key a unit's statistics give (a sum of
// unsigned bytes); the unit decides whether it gets a bonus at all (enemies do not).
#pragma once
#include <cstdint>

namespace Vulmoth {

// One band: a key falls into it when Start <= key <= End.
struct StatRangeRow {
  int32_t Start = 0;
  int32_t End = 0;
  int32_t Value = 0;
  int32_t Value2 = 0;  // the maximum of the two bonus tables
};

class StatTables {
 public:
  static constexpr int kSkillCount = 12;
  static constexpr int kAPCostBonusRows = 4;
  static constexpr int kSpellPowerBonusRows = 6;
  static constexpr int kMeleeDamageBonusRows = 8;
  static constexpr int kRevivalTimeRows = 4;
  static constexpr int kCriticalHitThresholdRows = 4;
  static constexpr int kActionPointsRows = 25;

  // The skill keys of the unit files, in skill index order.
  static const char* const kSkillKeys[kSkillCount];

  // Reads both files into the tables. A file that does not load, or a member, row or
  // value that is missing or of the wrong kind, leaves what it would have set as it was.
  static void LoadStatTables();

  // The first row of `rows` holding `key`, or null.
  static const StatRangeRow* FindRow(const StatRangeRow* rows, int count, int key);

  // The default of a skill (0 outside 0 to 11).
  static uint8_t SkillDefault(int index);
  // The action-point cost bonus of the first row holding a skill value just set; false,
  // and `bonus` untouched, without such a row (the unit keeps its bonus).
  static bool APCostBonusFor(int skillValue, uint8_t& bonus);
  // An item's cost with the bonus taken off its prototype's cost. The bonus never takes
  // a cost below 1 (0 would make the item unusable) nor wraps it; a cost of 0 stays 0.
  static uint8_t ReducedAPCost(uint8_t prototypeCost, uint8_t bonus);
  // (min, max) of the row holding POW, or STR; (0, 0) without one.
  static void SpellPowerBonus(int POW, int32_t& min, int32_t& max);
  static void MeleeDamageBonus(int STR, int32_t& min, int32_t& max);
  // The revival time of the row holding POW + STR (low 8 bits), 0 without one.
  static uint8_t RevivalTime(int POWplusSTR);
  // The threshold of the row holding POW + DEX; false without one (no critical).
  static bool CriticalHitThreshold(int POWplusDEX, int32_t& threshold);
  // The action points of the row holding DEX + INT; false without one (AP unchanged).
  static bool ActionPoints(int DEXplusINT, int32_t& ap);

  static uint8_t skillDefaults[kSkillCount];
  static StatRangeRow apCostBonus[kAPCostBonusRows];
  static StatRangeRow spellPowerBonus[kSpellPowerBonusRows];
  static StatRangeRow meleeDamageBonus[kMeleeDamageBonusRows];
  static StatRangeRow revivalTime[kRevivalTimeRows];
  static StatRangeRow criticalHitThreshold[kCriticalHitThresholdRows];
  static StatRangeRow actionPoints[kActionPointsRows];
};

}  // namespace Vulmoth
