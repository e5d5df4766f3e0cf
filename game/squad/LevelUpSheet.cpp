// The level-up sheet's rules.
#include "game/squad/LevelUpSheet.h"

#include "game/shell/VulmothApp.h"
#include "game/squad/ItemSheets.h"
#include "game/units/Character.h"

namespace Vulmoth {

// Holds the state of one level-up visit: pointers to the picked value inside a roster entry, and
// the XP committed so far. Picking binds the base, current value, cap and cost rule; Plus and
// Minus copy them into a ProgressionValue, let BuyPoint or GiveBackPoint decide, and write the
// result straight back into the entry. The committed XP survives a change of pick and reaches the
// campaign only through ChargeExperience. A pick must be cleared before the roster's entries move
// in memory, or its pointers dangle.
void LevelUpSheet::BeginVisit() {
  spent_ = 0;
  ClearPick();
}

void LevelUpSheet::ClearPick() {
  nextCost_ = kNoCost;
  base_ = current_ = nullptr;
  cap_ = 0;
  stat_ = ProgressionStat::Core;
  skill_ = 0;
}

void LevelUpSheet::PickValue(ProgressionStat stat, int skill, int32_t& base, int32_t& current, int32_t cap) {
  stat_ = stat;
  skill_ = skill;
  base_ = &base;
  current_ = &current;
  cap_ = cap;
  // Has to follow the assignments to stat_ and skill_, because CostAt chooses its table by them.
  nextCost_ = CostAt(current);
}

void LevelUpSheet::Pick(RosterEntry& e, LevelUpStat stat) {
  const ProgressionTables& t = tables_;
  switch (stat) {
    case LevelUpStat::kMaxHP:
      PickValue(ProgressionStat::MaxHP, 0, e.maxHPBase, e.maxHPCurrent, t.capMaxHP);
      break;
    case LevelUpStat::kINT:
      PickValue(ProgressionStat::Core, 0, e.intBase, e.intCurrent, t.capINT);
      break;
    case LevelUpStat::kSTR:
      PickValue(ProgressionStat::Core, 0, e.strBase, e.strCurrent, t.capSTR);
      break;
    case LevelUpStat::kPOW:
      PickValue(ProgressionStat::Core, 0, e.powBase, e.powCurrent, t.capPOW);
      break;
    case LevelUpStat::kDEX:
      PickValue(ProgressionStat::Core, 0, e.dexBase, e.dexCurrent, t.capDEX);
      break;
  }
}

void LevelUpSheet::PickSkill(RosterEntry& e, int skill) {
  // A bad index leaves the earlier pick standing rather than clearing it.
  if (skill < 0 || skill >= kProgressionSkillCount) return;
  PickValue(ProgressionStat::Skill, skill, e.skillBase[skill], e.skillCurrent[skill], kSkillCap);
}

int32_t LevelUpSheet::CostAt(int32_t value) const {
  switch (stat_) {
    case ProgressionStat::Core:
      return tables_.GetCoreStatCost(value);
    case ProgressionStat::MaxHP:
      return tables_.GetMaxHPCost(value);
    case ProgressionStat::Skill:
      return tables_.GetProgressionCost(skill_, value);
  }
  return 0;
}

bool LevelUpSheet::Plus(int32_t pool) {
  if (!Picked()) return false;
  // BuyPoint works on this copy and touches spent_ only when it succeeds, so a refusal leaves the
  // entry and the sheet as they were.
  ProgressionValue v{stat_, skill_, *base_, *current_, cap_, nextCost_};
  if (!BuyPoint(tables_, v, spent_, pool)) return false;
  *current_ = v.current;
  nextCost_ = v.shownCost;
  return true;
}

bool LevelUpSheet::Minus() {
  if (!Picked()) return false;
  ProgressionValue v{stat_, skill_, *base_, *current_, cap_, nextCost_};
  // The refund is the cost at the lower value, the one charged on the way up: a core statistic
  // going from 11 back to 10 returns the cost at 10.
  if (!GiveBackPoint(tables_, v, spent_)) return false;
  *current_ = v.current;
  nextCost_ = v.shownCost;
  return true;
}

bool LevelUpSheet::PlusCovered(int32_t pool) const {
  // Summed in 64 bits, since kNoCost plus any committed XP would overflow 32. An exact fit stays
  // open: 30 spent and a cost of 10 against a pool of 40 is not covered.
  return static_cast<int64_t>(spent_) + nextCost_ > pool;
}

std::string LevelUpSheet::CostLine(const std::string& costText, const std::string& fullText) const {
  if (!Picked()) return costText + " ( - )";
  if (AtCap()) return costText + " (" + fullText + ")";
  return costText + " (" + NumberText(nextCost_) + ")";
}

int32_t ExperiencePool(const CampaignCounters& c) {
  // Clamped before the cast, as a larger count would turn negative.
  return c.experience > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int32_t>(c.experience);
}

void ChargeExperience(CampaignCounters& c, int32_t spent) {
  const int64_t pool = ExperiencePool(c);
  // Stored before the subtraction: a pool of 100 with 30 spent keeps 100 here and leaves 70. A
  // negative spent charges nothing.
  c.experienceBeforeMission = static_cast<uint32_t>(pool);
  const int64_t left = pool - (spent > 0 ? spent : 0);
  c.experience = static_cast<uint32_t>(left > 0 ? left : 0);
}

void ApplyCurrentValues(const RosterEntry& e, Character& unit) {
  // The casts keep the low eight bits, so the entry's values have to lie within 0 to 255.
  unit.INT = static_cast<uint8_t>(e.intCurrent);
  unit.DEX = static_cast<uint8_t>(e.dexCurrent);
  unit.POW = static_cast<uint8_t>(e.powCurrent);
  unit.STR = static_cast<uint8_t>(e.strCurrent);
  unit.MaxHP = static_cast<uint8_t>(e.maxHPCurrent);
}

// Compares current POW with its base to find a raise, so the base must still hold its old value
// here. The sanity is reckoned from the unit's own POW byte, so ApplyCurrentValues has to run
// first.
void SanityFollowsPower(std::vector<RosterEntry>& roster) {
  for (RosterEntry& e : roster)
    if (e.powCurrent != e.powBase && e.character) e.sanCurrent = FullSanity(e.character->POW);
}

}  // namespace Vulmoth
