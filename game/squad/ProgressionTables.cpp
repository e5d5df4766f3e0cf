// The progression file's tables and the cost rules of the level-up screen.
#include "game/squad/ProgressionTables.h"

#include <algorithm>

#include "engine/framework/GWJson.h"

using GlimmerwickFramework::GWJson;

namespace Vulmoth {

namespace {

// An entry of a table, 0 past either end: data that breaks the file's constraints costs
// nothing rather than reading beyond the table.
int32_t Entry(const std::vector<int32_t>& table, int64_t i) {
  return i >= 0 && i < static_cast<int64_t>(table.size()) ? table[static_cast<size_t>(i)] : 0;
}

// A count from the file, never negative and never so large that a list of it could not be
// allocated (a cost list is only as long as the keys a file could hold).
constexpr int32_t kMaxCount = 4096;

bool ReadInt(const Json::Value& section, const char* key, int32_t& out) {
  if (!GWJson::MemberOfKind(section, key, Json::intValue)) return false;
  out = GWJson::GetInt(section, key, out);
  return true;
}

// The n cost keys "<prefix><i>" of a section into `costs`; missing ones stay 0.
void ReadCosts(const Json::Value& section, const std::string& prefix, int32_t n,
               std::vector<int32_t>& costs) {
  costs.assign(static_cast<size_t>(std::clamp(n, 0, kMaxCount)), 0);
  for (size_t i = 0; i < costs.size(); ++i) ReadInt(section, (prefix + std::to_string(i)).c_str(), costs[i]);
}

}  // namespace

bool ProgressionTables::Load(const std::string& file) {
  GWJson json;
  if (!json.Load(file.c_str())) return false;
  const Json::Value empty(Json::objectValue);
  auto section = [&](const char* name) -> const Json::Value& {
    const Json::Value* s = GWJson::MemberOfKind(json.root, name, Json::objectValue);
    return s ? *s : empty;
  };
  const Json::Value& core = section("Core Stats Progression");
  int32_t range = 0;
  if (ReadInt(core, "Count", coreCount)) {
    ReadInt(core, "Range", range);  // read, but no rule uses it
    ReadCosts(core, "Range", coreCount, coreCosts);
  }
  const Json::Value& caps = section("Character Stat Progression Max");
  ReadInt(caps, "STR", capSTR);
  ReadInt(caps, "INT", capINT);
  ReadInt(caps, "MaxHP", capMaxHP);
  ReadInt(caps, "POW", capPOW);
  ReadInt(caps, "DEX", capDEX);
  int32_t n = 0;
  const Json::Value& hp = section("MaxHP Progression");
  if (ReadInt(hp, "Count", n) && ReadInt(hp, "Range", maxHPRange))
    ReadCosts(hp, "MaxHPProgressionCost", n, maxHPCosts);
  const Json::Value& third = section("Skills Progression Third");
  if (ReadInt(third, "Count", thirdCount) && ReadInt(third, "Range", thirdRange))
    ReadCosts(third, "SkillProgressionCost", thirdCount, thirdCosts);
  const Json::Value& skills = section("Skills Progression");
  n = 0;
  if (ReadInt(skills, "Count", n) && ReadInt(skills, "Range", skillRange))
    ReadCosts(skills, "SkillProgressionCost", n, skillCosts);
  return true;
}

bool ProgressionTables::IsThirdGroup(int skill) { return skill == 1 || skill == 7 || skill == 9; }

int32_t ProgressionTables::GetProgressionRange(int skill) const {
  return IsThirdGroup(skill) ? thirdRange : 1;
}

int32_t ProgressionTables::GetCoreStatCost(int32_t value) const {
  return value < kCoreCostLimit ? Entry(coreCosts, value) : 0;
}

int32_t ProgressionTables::GetMaxHPCost(int32_t value) const {
  // Without a range there are no bands to look in.
  if (maxHPRange <= 0) return 0;
  return Entry(maxHPCosts, static_cast<int64_t>(value) / maxHPRange);
}

int32_t ProgressionTables::GetProgressionCost(int skill, int32_t value) const {
  const bool third = IsThirdGroup(skill);
  const std::vector<int32_t>& costs = third ? thirdCosts : skillCosts;
  if (value == 0) return Entry(costs, 0);
  const int64_t r = third ? thirdRange : skillRange;
  // The third table's bands start at 0, the other's at 1 (band 1 holds 1 to r - 1), and
  // its search is bounded by the core count.
  const int64_t first = third ? 0 : 1;
  const int64_t end = third ? thirdCount : coreCount;
  const int64_t shift = third ? 1 : 0;
  for (int64_t i = first; i < end; ++i)
    if (value < r * (i + shift)) return Entry(costs, i);
  return 0;
}

namespace {

int32_t Step(const ProgressionTables& t, const ProgressionValue& v) {
  return v.stat == ProgressionStat::Skill ? t.GetProgressionRange(v.skill) : 1;
}

int32_t Cost(const ProgressionTables& t, const ProgressionValue& v, int32_t value) {
  switch (v.stat) {
    case ProgressionStat::Core:
      return t.GetCoreStatCost(value);
    case ProgressionStat::MaxHP:
      return t.GetMaxHPCost(value);
    case ProgressionStat::Skill:
      return t.GetProgressionCost(v.skill, value);
  }
  return 0;
}

}  // namespace

bool BuyPoint(const ProgressionTables& t, ProgressionValue& v, int32_t& spent, int32_t pool) {
  if (v.current >= v.cap) return false;
  const int32_t step = Step(t, v);
  const int32_t cost = Cost(t, v, v.current);
  const int32_t next = Cost(t, v, v.current + step);
  if (static_cast<int64_t>(spent) + cost > pool) return false;
  spent += cost;
  v.current += step;
  v.shownCost = next;
  return true;
}

bool GiveBackPoint(const ProgressionTables& t, ProgressionValue& v, int32_t& spent) {
  if (v.current <= v.base) return false;
  const int32_t step = Step(t, v);
  const int32_t cost = Cost(t, v, v.current - step);
  if (static_cast<int64_t>(spent) - cost < 0) return false;
  spent -= cost;
  v.current -= step;
  v.shownCost = cost;
  return true;
}

}  // namespace Vulmoth
