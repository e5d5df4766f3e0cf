// The recruits on offer and the hire.
#include "game/squad/RecruitOffer.h"

#include <algorithm>
#include <cstring>

#include "engine/framework/GWJson.h"
#include "engine/framework/GWTextDatabase.h"
#include "game/shell/Roster.h"
#include "game/shell/VulmothApp.h"
#include "game/squad/CampaignMoney.h"
#include "game/squad/ItemSheets.h"
#include "game/units/Character.h"
#include "game/units/UnitTypes.h"

using GlimmerwickFramework::GWJson;

namespace Vulmoth {

namespace {

// A whole number found anywhere in the level, else 0.
int32_t FoundCount(const Json::Value& level, const char* key) {
  // `found` starts as a fresh value and is judged by its type alone, since the result of Find is
  // not looked at here. A key that is present but holds text gives 0, just as a missing one does.
  Json::Value found;
  GWJson::Find(found, level, key);
  // A miss gives the level itself, an object.
  return found.isNumeric() ? GWJson::AsInt(found, 0) : 0;
}

}  // namespace

// The factory makes the unit, and only a story investigator is then renamed. The caller owns the
// result; within the offer that is the candidate list, until Hire passes the unit on.
Character* CreateRecruit(const std::string& displayName) {
  Character* c = CreateCharacterByName(displayName.c_str());
  if (!c || !Character::IsStoryInvestigator(c)) return c;
  const UnitTypeRow* row = UnitTypeRowById(static_cast<uint32_t>(c->unitTypeId));
  // The text's address is kept, not a copy, so that the test below can recognise the database's
  // null string by identity rather than by its contents.
  const std::string* name = row && row->nameTextId ? &TextOfId(row->nameTextId) : nullptr;
  // Without its text (tables not loaded) the unit keeps the name it was asked for by.
  const bool named = name && !name->empty() && name != &GlimmerwickFramework::GWTextDatabase::NullString();
  c->SetTypeName(named ? name->c_str() : displayName.c_str());
  return c;
}

RecruitOffer::~RecruitOffer() { Clear(); }

void RecruitOffer::Clear() {
  // Only units still on offer are in the list. Hire takes a hired unit out, so this never deletes
  // one that the roster holds.
  for (Character* c : candidates) delete c;
  candidates.clear();
  totalRecruit = 0;
}

void RecruitOffer::Fill(const Json::Value& level) {
  Clear();
  totalRecruit = FoundCount(level, "Total Recruit");
  // The count is clamped before it drives the loop: 40 becomes 32 and -3 becomes 0. The total
  // above is kept as the level gives it.
  const int32_t count = std::clamp(FoundCount(level, "Recruit Count"), 0, kMostRecruits);
  for (int32_t i = 0; i < count; ++i) {
    Json::Value found;
    // Keys count from 0, and a key without a unit leaves no gap. With a count of 3 and no "Recruit
    // 1", "Recruit 2" becomes candidate 1, so an index here is a place in the list, not the key's
    // number.
    GWJson::Find(found, level, "Recruit " + std::to_string(i));
    if (!found.isString()) continue;
    if (Character* c = CreateRecruit(GWJson::AsString(found, ""))) candidates.push_back(c);
  }
}

bool RecruitOffer::Load(const std::string& levelFile) {
  Clear();
  GWJson json;
  if (levelFile.empty() || !json.Load(levelFile)) return false;
  Fill(json.root);
  return true;
}

// The refusals come first and change nothing except `rosterIndex`, which stays -1. Payment is the
// last test because it also takes the money: a later refusal would charge the player for nobody.
HireResult RecruitOffer::Hire(VulmothApp& app, int index, int32_t& rosterIndex) {
  rosterIndex = -1;
  if (app.roster.size() >= static_cast<size_t>(kRosterLimit)) return HireResult::kRosterFull;
  if (index < 0 || index >= static_cast<int>(candidates.size()) || !candidates[static_cast<size_t>(index)])
    return HireResult::kNoCandidate;
  Character* c = candidates[static_cast<size_t>(index)];
  for (const RosterEntry& e : app.roster)
    if (e.character && std::strcmp(e.character->GetName(), c->GetName()) == 0) return HireResult::kNameTaken;
  if (!PayMoney(app.counters, c->Value)) return HireResult::kShortOfMoney;
  rosterIndex = app.AddRosterEntry(RosterEntryFor(c));
  // The pointer is erased without a delete because the roster entry now holds the unit. Later
  // candidates move down by one, so indices a caller kept from before the hire no longer fit.
  candidates.erase(candidates.begin() + index);
  return HireResult::kHired;
}

}  // namespace Vulmoth
