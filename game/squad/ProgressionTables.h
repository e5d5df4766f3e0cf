// What levelling up costs: the XP a point of a core statistic, of maximum hit points or of
// a skill costs at each value, how many points one purchase adds, and how high each may
// go, read from "CharacterProgressionStats.json"; and the buying and giving back of points
// on the level-up screen against the campaign's experience pool.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Vulmoth {

// The skills the level-up screen offers (skill indices 0..9).
constexpr int kProgressionSkillCount = 10;
// Every skill stops here; core statistics and MaxHP at the file's caps.
constexpr int32_t kSkillCap = 99;
// Core statistics at this value or above cost nothing more per point.
constexpr int32_t kCoreCostLimit = 18;

// The kinds of value the screen raises.
enum class ProgressionStat { Core, MaxHP, Skill };

struct ProgressionTables {
  int32_t coreCount = 0;
  std::vector<int32_t> coreCosts;
  int32_t capSTR = 0, capINT = 0, capMaxHP = 0, capPOW = 0, capDEX = 0;
  int32_t maxHPRange = 0;
  std::vector<int32_t> maxHPCosts;
  int32_t thirdCount = 0;
  int32_t thirdRange = 0;
  std::vector<int32_t> thirdCosts;
  int32_t skillRange = 0;
  std::vector<int32_t> skillCosts;

  // Reads the file of the "Json" mount. The tables keep what they had before for members
  // and keys the file lacks (a cost key missing leaves its entry 0). False when the file
  // cannot be read.
  bool Load(const std::string& file = "CharacterProgressionStats.json");

  // The third group of skills (chemical protection, first aid, psychoanalysis) rises by the
  // third table's range a click; everything else by 1.
  static bool IsThirdGroup(int skill);
  int32_t GetProgressionRange(int skill) const;
  // The cost of the point bought at `value` (the one taking it to value + step). Lookups
  // past the end of a table cost 0.
  int32_t GetProgressionCost(int skill, int32_t value) const;
  int32_t GetCoreStatCost(int32_t value) const;
  // One cost wherever it is looked up (shown when selected, charged, shown after a
  // purchase, refunded), so that what is shown is what is charged and a point given back
  // returns what it cost.
  int32_t GetMaxHPCost(int32_t value) const;
};

// A value being changed on the screen: where it started this visit, where it is, its cap,
// its step, and the cost the screen shows for its next point.
struct ProgressionValue {
  ProgressionStat stat = ProgressionStat::Core;
  int skill = 0;  // for skills
  int32_t base = 0;
  int32_t current = 0;
  int32_t cap = 0;
  int32_t shownCost = 0;
};

// Buys one step of `v` when it is below its cap and the pool still covers the cost: the
// spent XP grows by the cost, the value by its step, and the next point's cost is shown.
// False when nothing changed.
bool BuyPoint(const ProgressionTables& t, ProgressionValue& v, int32_t& spent, int32_t pool);
// Gives one step back while the value is above its base and the refund does not take the
// spent XP below 0; the refund is shown as the next point's cost. False when nothing changed.
bool GiveBackPoint(const ProgressionTables& t, ProgressionValue& v, int32_t& spent);

}  // namespace Vulmoth
