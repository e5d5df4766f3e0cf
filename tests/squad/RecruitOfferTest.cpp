// The recruits a level offers and the hire: the candidates the level file names, the
// roster's limit, the price, a name already in the roster, and who owns the hired unit.
#include <gtest/gtest.h>

#include "game/shell/VulmothApp.h"
#include "game/squad/RecruitOffer.h"
#include "game/units/Character.h"
#include "tests/squad/SquadFixtures.h"

using namespace Vulmoth;

namespace {

class Recruits : public SquadFixture {
 protected:
  void TearDown() override {
    delete offer;
    SquadFixture::TearDown();
  }
  RecruitOffer* offer = new RecruitOffer();
};

const char kLevel[] = R"({
  "Level Info": {"Total Recruit": 5},
  "Recruit Count": 5,
  "Recruits": {"Recruit 0": "Dede Reri", "Recruit 1": "No Such Soldier", "Recruit 2": 7},
  "Recruit 3": "Professor Daruvezizo",
  "Recruit 5": "Zozo Rorud"})";

}  // namespace

TEST_F(Recruits, CandidatesAreTheUnitsTheLevelNames) {
  offer->Fill(Parse(kLevel));
  EXPECT_EQ(offer->totalRecruit, 5);
  // Keys below the count that name a unit, in their order; a missing key, a number and a
  // name no unit has give none, and keys past the count are not read.
  ASSERT_EQ(offer->candidates.size(), 2u);
  EXPECT_STREQ(offer->candidates[0]->GetName(), "Dede Reri");
  EXPECT_STREQ(offer->candidates[1]->GetName(), "Professor Daruvezizo");

  struct Case {
    const char* level;
    int32_t total;
    size_t candidates;
  };
  const Case cases[] = {
      {R"({"Recruit 0": "Dede Reri"})", 0, 0},
      {R"({"Total Recruit": "four", "Recruit Count": "one", "Recruit 0": "Dede Reri"})", 0, 0},
      {R"({"Total Recruit": 6, "Recruit Count": -3})", 6, 0},
      {R"({"Recruit Count": 2000000000, "Recruit 0": "Dede Reri"})", 0, 1},
      {R"([1, 2])", 0, 0},
  };
  for (const Case& c : cases) {
    offer->Fill(Parse(c.level));
    EXPECT_EQ(offer->totalRecruit, c.total) << c.level;
    EXPECT_EQ(offer->candidates.size(), c.candidates) << c.level;
  }
  // The test level and the campaign's levels that lead to the hub: every recruit named is a unit.
  for (const char* level : {"TestSquadLevel.json", "LevelTheBattleOfPuddingLane.json"}) {
    ASSERT_TRUE(offer->Load(level)) << level;
    EXPECT_EQ(offer->totalRecruit, 6) << level;
    EXPECT_EQ(offer->candidates.size(), 3u) << level;
  }
  EXPECT_FALSE(offer->Load("NoSuchLevel.json"));
  EXPECT_TRUE(offer->candidates.empty());
}

TEST_F(Recruits, HiringPaysAndHandsTheUnitToTheRoster) {
  offer->Fill(Parse(kLevel));
  Character* dede = offer->candidates[0];
  Character* professor = offer->candidates[1];
  dede->Value = 300;
  int32_t index = 7;

  app->counters.money = 299;
  EXPECT_EQ(offer->Hire(*app, 0, index), HireResult::kShortOfMoney);
  EXPECT_EQ(index, -1);
  EXPECT_TRUE(app->roster.empty());
  EXPECT_EQ(app->counters.money, 299u);

  // Money equal to the price is enough.
  Hire("Captain Zuve");
  app->counters.money = 300;
  EXPECT_EQ(offer->Hire(*app, 0, index), HireResult::kHired);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(app->counters.money, 0u);
  EXPECT_EQ(app->counters.moneyBeforeChange, 300u);
  ASSERT_EQ(app->roster.size(), 2u);
  const RosterEntry& e = app->roster[1];
  EXPECT_EQ(e.character, dede);
  EXPECT_EQ(e.powBase, dede->POW);
  EXPECT_EQ(e.powCurrent, dede->POW);
  EXPECT_EQ(e.sanBase, dede->SAN);
  EXPECT_EQ(e.skillBase[7], dede->skills[7]);
  EXPECT_EQ(e.skillCurrent[11], dede->skills[11]);
  // The hired unit has left the offer, whose destructor no longer touches it.
  ASSERT_EQ(offer->candidates.size(), 1u);
  EXPECT_EQ(offer->candidates[0], professor);

  // A candidate of a member's name would replace that member: refused.
  offer->candidates.push_back(CreateRecruit("Captain Zuve"));
  app->counters.money = 100000;
  EXPECT_EQ(offer->Hire(*app, 1, index), HireResult::kNameTaken);
  EXPECT_EQ(app->roster.size(), 2u);
  EXPECT_EQ(app->counters.money, 100000u);
  EXPECT_EQ(offer->Hire(*app, 5, index), HireResult::kNoCandidate);

  // Six members are the most the roster takes, whatever the level's total.
  for (const char* name : {"Sapper Dezov", "Zozo Rorud", "Zidodod Dodov", "Professor Daruvezizo"}) Hire(name);
  ASSERT_EQ(app->roster.size(), 6u);
  EXPECT_EQ(offer->Hire(*app, 0, index), HireResult::kRosterFull);
  EXPECT_EQ(app->roster.size(), 6u);
  EXPECT_EQ(offer->candidates.size(), 2u);
}
