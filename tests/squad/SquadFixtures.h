// What the squad tests share: worked progression tables, and an application over the
// sample data (for the item and unit factories and the texts) with squad members made by
// name.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/framework/GWJson.h"
#include "game/shell/Roster.h"
#include "game/squad/ProgressionTables.h"
#include "game/squad/RecruitOffer.h"
#include "game/units/Character.h"
#include "tests/frontend/MenuFixture.h"

// The worked tables: skills of range 10 costing 5, 10, 15, ...; the third group of range 3
// costing 6, 12, 18; core costs 10, 11, ... for 20 values; MaxHP bands of 5 costing 20, 30, ...
inline Vulmoth::ProgressionTables Worked() {
  Vulmoth::ProgressionTables t;
  t.coreCount = 20;
  for (int i = 0; i < 20; ++i) t.coreCosts.push_back(10 + i);
  t.capSTR = t.capINT = t.capPOW = t.capDEX = 20;
  t.capMaxHP = 40;
  t.maxHPRange = 5;
  for (int i = 0; i < 9; ++i) t.maxHPCosts.push_back(20 + 10 * i);
  t.thirdCount = 3;
  t.thirdRange = 3;
  t.thirdCosts = {6, 12, 18};
  t.skillRange = 10;
  for (int i = 0; i < 20; ++i) t.skillCosts.push_back(5 * (i + 1));
  return t;
}

// The application over the sample data, its roster empty.
class SquadFixture : public MenuFixture {
 protected:
  // A roster member of that unit's type, its values its own.
  Vulmoth::Character* Hire(const char* displayName) {
    Vulmoth::Character* unit = Vulmoth::CreateRecruit(displayName);
    EXPECT_NE(unit, nullptr) << displayName;
    if (unit) app->AddRosterEntry(Vulmoth::RosterEntryFor(unit));
    return unit;
  }
  static Json::Value Parse(const std::string& text) {
    Json::Value v;
    EXPECT_TRUE(GlimmerwickFramework::GWJson::Parse(text.data(), text.data() + text.size(), v)) << text;
    return v;
  }
};
