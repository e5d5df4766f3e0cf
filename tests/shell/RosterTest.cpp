// The roster: replacing by name, removals that keep the order, the mission order by
// type, and a squad member taken back from a battle with its own items and nothing of
// the battle's.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/gfx/GWNode.h"
#include "game/units/Armour.h"
#include "game/units/Equipment.h"
#include "game/units/ItemFactories.h"
#include "game/units/Weapon.h"
#include "tests/shell/CampaignFixtures.h"

using namespace Vulmoth;

namespace {

class Roster : public CampaignTest::CampaignApp {
 protected:
  // A bare unit of a type with a name of its own.
  static Character* Named(int32_t type, const char* name) {
    auto* c = new Character(type);
    c->SetTypeName(name);
    return c;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const RosterEntry& e : app->roster) names.push_back(e.character ? e.character->GetName() : "-");
    return names;
  }
};

}  // namespace

TEST_F(Roster, AnEntryOfTheSameNameIsReplacedAnyOtherAppended) {
  EXPECT_EQ(app->AddRosterEntry(RosterEntryFor(Named(9, "A.Hale"))), 0);
  EXPECT_EQ(app->AddRosterEntry(RosterEntryFor(Named(6, "B.Crane"))), 1);

  // The same name replaces the entry (its old unit deleted) and keeps the count.
  Character* again = Named(12, "A.Hale");
  RosterEntry e = RosterEntryFor(again);
  e.strCurrent = 77;
  EXPECT_EQ(app->AddRosterEntry(e), 0);
  ASSERT_EQ(app->roster.size(), 2u);
  EXPECT_EQ(app->roster[0].character, again);
  EXPECT_EQ(app->roster[0].strCurrent, 77);

  // Names are compared exactly: another case is another member.
  EXPECT_EQ(app->AddRosterEntry(RosterEntryFor(Named(6, "b.crane"))), 2);

  // The very unit handed in again only takes the entry's new values.
  e.strCurrent = 78;
  EXPECT_EQ(app->AddRosterEntry(e), 0);
  EXPECT_EQ(app->roster[0].character->unitTypeId, 12);
  EXPECT_EQ(app->roster[0].strCurrent, 78);

  // An entry without a unit is not taken.
  EXPECT_EQ(app->AddRosterEntry(RosterEntry()), -1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A.Hale", "B.Crane", "b.crane"}));
}

TEST_F(Roster, RemovalsDeleteTheirUnitsAndKeepTheOrderOfTheRest) {
  const char* names[] = {"one", "two", "three", "four", "five"};
  for (const char* n : names) app->AddRosterEntry(RosterEntryFor(Named(6, n)));
  for (int i : {0, 2, 3}) app->roster[i].removeFlag = 1;
  app->RemoveFlaggedRosterEntries();
  EXPECT_EQ(Names(), (std::vector<std::string>{"two", "five"}));

  Character stranger(6);
  app->RemoveRosterEntry(&stranger);
  app->RemoveRosterEntry(app->roster[0].character);
  EXPECT_EQ(Names(), (std::vector<std::string>{"five"}));
  app->RemoveRosterEntry(app->roster[0].character);
  EXPECT_TRUE(app->roster.empty());

  for (const char* n : names) app->AddRosterEntry(RosterEntryFor(Named(6, n)));
  app->ClearRoster();
  EXPECT_TRUE(app->roster.empty());
}

TEST_F(Roster, MissionOrderIsByTypeAndLookUpIsTheFirstOfAType) {
  const struct {
    int32_t type;
    const char* name;
  } members[] = {{13, "Sapper"}, {1, "First"}, {5, "Zozo"}, {1, "Second"}};
  for (const auto& m : members) app->AddRosterEntry(RosterEntryFor(Named(m.type, m.name)));
  std::vector<RosterEntry> squad = app->roster;
  std::stable_sort(squad.begin(), squad.end(), [](const RosterEntry& a, const RosterEntry& b) {
    return CompareRosterEntriesByType(a, b) < 0;
  });
  std::vector<int32_t> types;
  for (const RosterEntry& e : squad) types.push_back(e.character->unitTypeId);
  EXPECT_EQ(types, (std::vector<int32_t>{1, 1, 5, 13}));
  // Never "the same": equal types compare as 1 both ways.
  EXPECT_EQ(CompareRosterEntriesByType(squad[0], squad[1]), 1);
  EXPECT_EQ(CompareRosterEntriesByType(squad[1], squad[0]), 1);
  EXPECT_EQ(CompareRosterEntriesByType(squad[0], squad[2]), -1);

  ASSERT_NE(app->FindRosterEntryByType(1), nullptr);
  EXPECT_STREQ(app->FindRosterEntryByType(1)->character->GetName(), "First");
  EXPECT_EQ(app->FindRosterEntryByType(4), nullptr);
}

TEST_F(Roster, ASquadMemberComesBackWithItsOwnItemsAndNothingOfTheBattle) {
  // The battle's unit: worn down, with items whose numbers differ from their files'.
  Character* fighter = Unit("Captain Zuve");
  ASSERT_NE(fighter, nullptr);
  fighter->HP = 3;
  fighter->MaxHP = 32;
  fighter->INT = 61;
  fighter->SAN = 12;
  fighter->skills[Character::kFirearmHandgunSkill] = 66;
  ASSERT_NE(fighter->weapons[0], nullptr);
  ASSERT_NE(fighter->equipment[0], nullptr);
  ASSERT_NE(fighter->armour[0], nullptr);
  Weapon prototype;
  Weapon* gun = fighter->weapons[0];
  gun->ResetTime = 2;
  gun->APcost = 1;
  gun->prototype = &prototype;
  gun->model = new GlimmerwickGfx::GWNode(8);
  auto* muzzle = new GlimmerwickGfx::GWNode(7);
  gun->muzzleNode = muzzle;
  Equipment kit;
  fighter->equipment[0]->UsageCount = 1;
  fighter->equipment[0]->prototype = &kit;
  fighter->currentEquipment = 1;
  fighter->armour[0]->AV = 9;

  // A roster entry of the same name from before the mission.
  Character* before = Unit("Captain Zuve");
  app->AddRosterEntry(RosterEntryFor(before));
  Hire("British Sergeant");

  EXPECT_EQ(app->StoreSquadMember(*fighter), 0);
  ASSERT_EQ(app->roster.size(), 2u);
  const RosterEntry& e = app->roster[0];
  Character* back = e.character;
  ASSERT_NE(back, nullptr);
  EXPECT_NE(back, fighter);
  EXPECT_EQ(e.removeFlag, 0);
  EXPECT_EQ(e.maxHPBase, 32);
  EXPECT_EQ(e.maxHPCurrent, 32);
  EXPECT_EQ(e.intBase, 61);
  EXPECT_EQ(e.sanCurrent, 12);
  EXPECT_EQ(e.skillBase[Character::kFirearmHandgunSkill], 66);
  EXPECT_EQ(e.skillCurrent[Character::kFirearmHandgunSkill], 66);
  EXPECT_EQ(back->HP, 3);
  EXPECT_EQ(back->tile, nullptr);
  EXPECT_EQ(back->rootModel, nullptr);

  // Copies of the unit's own items, not of their definitions, tied to nothing of the battle.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(back->weapons[i] != nullptr, fighter->weapons[i] != nullptr);
    if (back->weapons[i]) {
      EXPECT_NE(back->weapons[i], fighter->weapons[i]);
    }
  }
  const Weapon* kept = back->weapons[0];
  ASSERT_NE(kept, nullptr);
  EXPECT_STREQ(kept->GetName(), gun->GetName());
  EXPECT_EQ(kept->typeId, gun->typeId);
  EXPECT_EQ(kept->ResetTime, 2);
  EXPECT_EQ(kept->APcost, 1);
  EXPECT_EQ(kept->DAMAGEmax, gun->DAMAGEmax);
  EXPECT_EQ(kept->Value, gun->Value);
  EXPECT_EQ(kept->model, nullptr);
  EXPECT_EQ(kept->muzzleNode, nullptr);
  EXPECT_EQ(kept->prototype, nullptr);
  EXPECT_NE(gun->model, nullptr) << "the battle's weapon keeps its model";
  ASSERT_NE(back->equipment[0], nullptr);
  EXPECT_EQ(back->equipment[0]->UsageCount, 1);
  EXPECT_EQ(back->equipment[0]->prototype, nullptr);
  EXPECT_EQ(back->currentEquipment, 0);
  ASSERT_NE(back->armour[0], nullptr);
  EXPECT_EQ(back->armour[0]->AV, 9);

  // The battle goes; the roster's unit stands on its own (the sanitizers see any sharing).
  gun->prototype = nullptr;
  fighter->equipment[0]->prototype = nullptr;
  delete fighter;
  GlimmerwickGfx::GWRef::Release(muzzle);
  EXPECT_STREQ(app->roster[0].character->weapons[0]->GetName(), "Webley Revolver");
}
