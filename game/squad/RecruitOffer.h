// The recruits a level offers, without the screen that shows them: the candidates the
// level file names, made as roster units, and hiring one of them into the roster for the
// campaign's money. The offer owns every candidate until one is hired; the roster owns a
// hired one from then on.
#pragma once
#include <json/json.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Vulmoth {

class Character;
class VulmothApp;

// The roster takes no more members than this.
constexpr int32_t kRosterLimit = 6;
// The most candidates one level's "Recruit Count" can ask for.
constexpr int32_t kMostRecruits = 32;

enum class HireResult {
  kHired,
  kRosterFull,   // the roster holds kRosterLimit members
  kShortOfMoney,
  kNameTaken,    // a member of that name is in the roster already
  kNoCandidate,
};

// A roster unit made by display name: the story investigators carry the name their text
// gives (the unit factory leaves them to their callers to name), everyone else the one
// drawn for them. Null for a name no unit has.
Character* CreateRecruit(const std::string& displayName);

class RecruitOffer {
 public:
  RecruitOffer() = default;
  RecruitOffer(const RecruitOffer&) = delete;
  RecruitOffer& operator=(const RecruitOffer&) = delete;
  // The candidates nobody hired.
  ~RecruitOffer();

  // The level's "Total Recruit", and a candidate made by name for each "Recruit <i>" below
  // its "Recruit Count", in that order; all found anywhere in it. A count or total that is
  // missing or no number counts as 0; a key that is missing, not a text, or names no unit
  // gives no candidate, so every candidate on offer is a unit.
  void Fill(const Json::Value& level);
  // The same from the level file of the "Json" mount; false (no candidates, total 0) when
  // it does not load.
  bool Load(const std::string& levelFile);
  void Clear();

  // Hires candidate `index`: the roster must have room, the money must cover the price
  // (the unit's Value; money-before keeps the money it was paid from) and no member may
  // bear the candidate's name, whom the hire would otherwise replace. The hired unit joins
  // the roster with its own values as base and current and leaves the offer; `rosterIndex`
  // is its entry's index.
  HireResult Hire(VulmothApp& app, int index, int32_t& rosterIndex);

  std::vector<Character*> candidates;
  int32_t totalRecruit = 0;
};

}  // namespace Vulmoth
