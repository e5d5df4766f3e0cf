// The level-up sheet without its screen: the value of the member on show that the player
// has picked (a core statistic, maximum hit points or one of ten skills), the points bought
// and given back at the progression costs against the campaign's experience pool, the XP
// this visit has committed, the cost line and when the plus button is covered. Bought
// points go into the roster entry's current values at once; the pool is charged only when
// the player confirms.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/shell/Roster.h"
#include "game/squad/ProgressionTables.h"

namespace Vulmoth {

class Character;
struct CampaignCounters;

// The sheet's core values in the order its buttons are tested.
enum class LevelUpStat { kMaxHP, kINT, kSTR, kPOW, kDEX };

class LevelUpSheet {
 public:
  // The cost shown while nothing is picked: more than any pool covers.
  static constexpr int32_t kNoCost = 0x7FFFFFFF;

  explicit LevelUpSheet(const ProgressionTables& tables) : tables_(tables) {}

  // A new visit: nothing committed, nothing picked.
  void BeginVisit();
  // Picks a value of the entry; the cost shown becomes that of its next point.
  void Pick(RosterEntry& entry, LevelUpStat stat);
  void PickSkill(RosterEntry& entry, int skill);
  // Nothing picked (as when the member on show changes); what is committed stays.
  void ClearPick();

  // The plus and minus buttons on the picked value (nothing without one). True when a
  // point changed hands.
  bool Plus(int32_t pool);
  bool Minus();

  bool Picked() const { return current_ != nullptr; }
  bool PickedIsSkill() const { return Picked() && stat_ == ProgressionStat::Skill; }
  bool AtCap() const { return Picked() && *current_ >= cap_; }
  // The plus button is covered while the next point would take the committed XP past the pool.
  bool PlusCovered(int32_t pool) const;
  // "<cost> (<next cost>)", "<cost> (<full>)" at the cap, "<cost> ( - )" with nothing picked.
  std::string CostLine(const std::string& costText, const std::string& fullText) const;

  int32_t spent() const { return spent_; }
  int32_t nextCost() const { return nextCost_; }
  int32_t cap() const { return cap_; }
  int skill() const { return skill_; }

 private:
  void PickValue(ProgressionStat stat, int skill, int32_t& base, int32_t& current, int32_t cap);
  int32_t CostAt(int32_t value) const;

  const ProgressionTables& tables_;
  int32_t spent_ = 0;
  int32_t nextCost_ = kNoCost;
  ProgressionStat stat_ = ProgressionStat::Core;
  int skill_ = 0;
  int32_t* base_ = nullptr;
  int32_t* current_ = nullptr;
  int32_t cap_ = 0;
};

// The experience pool as the sheet reckons with it.
int32_t ExperiencePool(const CampaignCounters& counters);
// The confirmation: the pool before is kept, then the committed XP is taken from it (never
// below 0).
void ChargeExperience(CampaignCounters& counters, int32_t spent);
// The unit's own bytes follow the entry's current INT, DEX, POW, STR and MaxHP.
void ApplyCurrentValues(const RosterEntry& entry, Character& unit);
// When the sheet closes: a member whose POW was raised this period gets the sanity of
// its new POW (5 x POW in a byte) as its current sanity.
void SanityFollowsPower(std::vector<RosterEntry>& roster);

}  // namespace Vulmoth
