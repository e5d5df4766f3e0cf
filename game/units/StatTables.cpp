// Loading and looking up the generated statistics tables.
#include "game/units/StatTables.h"

#include <string>

#include "engine/framework/GWJson.h"
#include "game/units/JsonStats.h"

namespace Vulmoth {
using GlimmerwickFramework::GWJson;

// The position in this list is the skill index: LoadStatTables stores the default found under
// entry i in skillDefaults[i], so moving a name changes which skill SkillDefault(i) answers for.
// FirearmHandgunSkill, for example, is index 3.
const char* const StatTables::kSkillKeys[kSkillCount] = {
    "ArtilleryStrikeSkill", "ChemicalProtectionSkill", "VulmothMythosSkill",    "FirearmHandgunSkill",
    "FirearmRifleSkill",    "FirearmShotgunSkill",     "FirearmHMGSkill",       "FirstAidSkill",
    "MartialArtsSkill",     "PsychoanalysisSkill",     "EnemyCloseCombatSkill", "EnemyRangedCombatSkill",
};

uint8_t StatTables::skillDefaults[kSkillCount] = {};
// A zeroed row still forms the band 0 to 0. Before any load, key 0 therefore finds row 0 and its
// value 0, while every other key finds no row.
StatRangeRow StatTables::apCostBonus[kAPCostBonusRows] = {};
StatRangeRow StatTables::spellPowerBonus[kSpellPowerBonusRows] = {};
StatRangeRow StatTables::meleeDamageBonus[kMeleeDamageBonusRows] = {};
StatRangeRow StatTables::revivalTime[kRevivalTimeRows] = {};
StatRangeRow StatTables::criticalHitThreshold[kCriticalHitThresholdRows] = {};
StatRangeRow StatTables::actionPoints[kActionPointsRows] = {};

namespace {
const char kSkillFile[] = "SkillList.json";
const char kGeneratedFile[] = "GeneratedCharacterStats.json";

// The member `key` found anywhere below `value` (the JSON layer's search), or false.
bool FindBelow(const Json::Value& value, const char* key, Json::Value& found) {
  // Testing first keeps `found` untouched on a miss.
  if (!GWJson::Has(value, key)) return false;
  GWJson::Find(found, value, key);
  return true;
}

// Stores the integer found under `key` below `value`; a missing value, or one with no
// integer form, leaves `field` as it was.
void ReadInt(const Json::Value& value, const char* key, int32_t& field) {
  Json::Value found;
  if (FindBelow(value, key, found)) JsonStats::IntegerOf(found, field);
}

// Ties one JSON table to its destination, so that ReadRows can fill them all. `rows` must point to
// at least `count` elements, as ReadRows writes up to index count - 1.
struct TableSource {
  const char* member;
  StatRangeRow* rows;
  int count;
  const char* valueKey;
  const char* value2Key;  // null for the one-value tables
};

void ReadRows(const Json::Value& table, const TableSource& source) {
  for (int i = 0; i < source.count; ++i) {
    // The row's number fixes its place, so a gap does not shift later rows: without "Range1",
    // "Range2" still lands in rows[2]. Rows numbered `count` or above are ignored.
    const std::string rowName = "Range" + std::to_string(i);
    Json::Value row;
    if (!FindBelow(table, rowName.c_str(), row)) continue;
    StatRangeRow& r = source.rows[i];
    ReadInt(row, "Start", r.Start);
    ReadInt(row, "End", r.End);
    ReadInt(row, source.valueKey, r.Value);
    if (source.value2Key) ReadInt(row, source.value2Key, r.Value2);
  }
}

void LoadTable(const char* file, const TableSource& source) {
  GWJson doc;
  if (!doc.Load(file)) return;
  Json::Value table;
  if (FindBelow(doc.root, source.member, table)) ReadRows(table, source);
}
}  // namespace

void StatTables::LoadStatTables() {
  {
    GWJson doc;
    Json::Value skills;
    if (doc.Load(kSkillFile) && FindBelow(doc.root, "Skills", skills)) {
      for (int i = 0; i < kSkillCount; ++i) {
        Json::Value skill;
        if (!FindBelow(skills, kSkillKeys[i], skill)) continue;
        // Starting from the current default means that a failed read writes the same number back.
        // The wider local is needed because ReadInt fills an int32_t; the cast below keeps the low
        // 8 bits, so 300 would be stored as 44.
        int32_t value = skillDefaults[i];
        ReadInt(skill, "default", value);
        skillDefaults[i] = static_cast<uint8_t>(value);
      }
    }
  }
  // Each table reads its file anew, as each was added on its own.
  LoadTable(kSkillFile, {"SkillsAPcostBonus", apCostBonus, kAPCostBonusRows, "APCost", nullptr});
  // For the two-value tables the minimum key comes first and goes to Value, the maximum to Value2;
  // SpellPowerBonus and MeleeDamageBonus read them back in that order.
  const TableSource generated[] = {
      {"SpellPowerBonus", spellPowerBonus, kSpellPowerBonusRows, "SpellPowerBonusMin", "SpellPowerBonusMax"},
      {"MeleeDamageBonus", meleeDamageBonus, kMeleeDamageBonusRows, "MeleeDamageBonusMin",
       "MeleeDamageBonusMax"},
      {"RevivalTimeCalculation", revivalTime, kRevivalTimeRows, "RevivalTimeValue", nullptr},
      {"CriticalHitThreshold", criticalHitThreshold, kCriticalHitThresholdRows, "CriticalHitThresholdMax",
       nullptr},
      {"ActionPointsCalculation", actionPoints, kActionPointsRows, "APValue", nullptr},
  };
  for (const TableSource& t : generated) LoadTable(kGeneratedFile, t);
}

const StatRangeRow* StatTables::FindRow(const StatRangeRow* rows, int count, int key) {
  // Both ends are inclusive and the lowest index wins: with bands 0 to 10 and 10 to 20, key 10
  // gets the first. The result points into the table itself, so a later load can change what it
  // shows.
  for (int i = 0; i < count; ++i)
    if (rows[i].Start <= key && key <= rows[i].End) return &rows[i];
  return nullptr;
}

uint8_t StatTables::SkillDefault(int index) {
  return index >= 0 && index < kSkillCount ? skillDefaults[index] : 0;
}

bool StatTables::APCostBonusFor(int skillValue, uint8_t& bonus) {
  const StatRangeRow* row = FindRow(apCostBonus, kAPCostBonusRows, skillValue);
  if (!row) return false;
  bonus = static_cast<uint8_t>(row->Value);
  return true;
}

uint8_t StatTables::ReducedAPCost(uint8_t prototypeCost, uint8_t bonus) {
  if (prototypeCost == 0) return 0;
  // Comparing before subtracting prevents the wrap: cost 5 with bonus 2 gives 3, but cost 2 with
  // bonus 5 gives 1, where the narrowed difference would be 253.
  return prototypeCost > bonus ? static_cast<uint8_t>(prototypeCost - bonus) : 1;
}

void StatTables::SpellPowerBonus(int POW, int32_t& min, int32_t& max) {
  const StatRangeRow* row = FindRow(spellPowerBonus, kSpellPowerBonusRows, POW);
  // Both outputs are written even without a row, unlike in the lookups that return false and leave
  // theirs untouched.
  min = row ? row->Value : 0;
  max = row ? row->Value2 : 0;
}

void StatTables::MeleeDamageBonus(int STR, int32_t& min, int32_t& max) {
  const StatRangeRow* row = FindRow(meleeDamageBonus, kMeleeDamageBonusRows, STR);
  min = row ? row->Value : 0;
  max = row ? row->Value2 : 0;
}

uint8_t StatTables::RevivalTime(int POWplusSTR) {
  const StatRangeRow* row = FindRow(revivalTime, kRevivalTimeRows, POWplusSTR);
  // A result of 0 does not prove that the row is missing, since a stored value of 0 or 256 also
  // gives 0.
  return row ? static_cast<uint8_t>(row->Value) : 0;
}

bool StatTables::CriticalHitThreshold(int POWplusDEX, int32_t& threshold) {
  const StatRangeRow* row = FindRow(criticalHitThreshold, kCriticalHitThresholdRows, POWplusDEX);
  if (!row) return false;
  threshold = row->Value;
  return true;
}

bool StatTables::ActionPoints(int DEXplusINT, int32_t& ap) {
  const StatRangeRow* row = FindRow(actionPoints, kActionPointsRows, DEXplusINT);
  if (!row) return false;
  // The value is passed on at full width, not cut to 8 bits as in RevivalTime.
  ap = row->Value;
  return true;
}

}  // namespace Vulmoth
