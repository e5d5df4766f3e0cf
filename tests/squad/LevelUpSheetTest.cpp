// The level-up sheet: picks writing into the roster entry, plus and minus against the
// pool, the cost line and the covered plus button, and what confirming and closing do.
#include <gtest/gtest.h>

#include "game/shell/VulmothApp.h"
#include "game/squad/LevelUpSheet.h"
#include "game/units/Character.h"
#include "tests/squad/SquadFixtures.h"

using namespace Vulmoth;

namespace {

RosterEntry Entry(int32_t value) {
  RosterEntry e;
  e.maxHPBase = e.maxHPCurrent = value;
  e.intBase = e.intCurrent = value;
  e.dexBase = e.dexCurrent = value;
  e.strBase = e.strCurrent = value;
  e.powBase = e.powCurrent = value;
  for (int i = 0; i < RosterEntry::kSkillCount; ++i) e.skillBase[i] = e.skillCurrent[i] = value;
  return e;
}

}  // namespace

TEST(LevelUpSheet, NothingPickedOffersNothing) {
  const ProgressionTables t = Worked();
  LevelUpSheet sheet(t);
  sheet.BeginVisit();
  EXPECT_EQ(sheet.CostLine("Cost", "Full"), "Cost ( - )");
  EXPECT_TRUE(sheet.PlusCovered(1000000));
  EXPECT_FALSE(sheet.Plus(1000000));
  EXPECT_FALSE(sheet.Minus());
  EXPECT_EQ(sheet.spent(), 0);
}

TEST(LevelUpSheet, PicksBuyIntoTheEntryAndGiveBackToThePool) {
  const ProgressionTables t = Worked();
  LevelUpSheet sheet(t);
  sheet.BeginVisit();
  RosterEntry a = Entry(9), b = Entry(2);
  const int32_t pool = 100;

  // Rifle skill at 9 costs 10 (band 1); after the point the next one costs 15 (band 2).
  sheet.PickSkill(a, 4);
  EXPECT_EQ(sheet.nextCost(), 10);
  EXPECT_EQ(sheet.CostLine("Cost", "Full"), "Cost (10)");
  EXPECT_FALSE(sheet.PlusCovered(pool));
  ASSERT_TRUE(sheet.Plus(pool));
  EXPECT_EQ(a.skillCurrent[4], 10);
  EXPECT_EQ(a.skillBase[4], 9);
  EXPECT_EQ(sheet.CostLine("Cost", "Full"), "Cost (15)");

  // Another member's MaxHP: what is committed adds up over members.
  sheet.ClearPick();
  EXPECT_FALSE(sheet.Plus(pool));
  sheet.Pick(b, LevelUpStat::kMaxHP);
  EXPECT_EQ(sheet.nextCost(), 20);
  ASSERT_TRUE(sheet.Plus(pool));
  EXPECT_EQ(b.maxHPCurrent, 3);
  EXPECT_EQ(sheet.spent(), 30);

  // Giving back returns exactly the cost, down to the base and no further.
  ASSERT_TRUE(sheet.Minus());
  EXPECT_EQ(b.maxHPCurrent, 2);
  EXPECT_EQ(sheet.spent(), 10);
  EXPECT_FALSE(sheet.Minus());

  // A point the pool cannot pay is refused; the plus button is covered for it.
  sheet.Pick(b, LevelUpStat::kDEX);  // DEX 2 costs 12
  EXPECT_TRUE(sheet.PlusCovered(21));
  EXPECT_FALSE(sheet.Plus(21));
  EXPECT_FALSE(sheet.PlusCovered(22));
  EXPECT_TRUE(sheet.Plus(22));
  EXPECT_EQ(b.dexCurrent, 3);
}

TEST(LevelUpSheet, EachValueGoesToItsOwnFieldAndStopsAtItsCap) {
  ProgressionTables t = Worked();
  t.capINT = 3;
  t.capSTR = 4;
  t.capPOW = 5;
  t.capDEX = 6;
  t.capMaxHP = 7;
  struct Case {
    LevelUpStat stat;
    int32_t RosterEntry::*current;
    int32_t cap;
  };
  const Case cases[] = {
      {LevelUpStat::kMaxHP, &RosterEntry::maxHPCurrent, 7}, {LevelUpStat::kINT, &RosterEntry::intCurrent, 3},
      {LevelUpStat::kSTR, &RosterEntry::strCurrent, 4},     {LevelUpStat::kPOW, &RosterEntry::powCurrent, 5},
      {LevelUpStat::kDEX, &RosterEntry::dexCurrent, 6},
  };
  for (const Case& c : cases) {
    LevelUpSheet sheet(t);
    sheet.BeginVisit();
    RosterEntry e = Entry(2);
    sheet.Pick(e, c.stat);
    EXPECT_EQ(sheet.cap(), c.cap);
    while (sheet.Plus(100000)) {
    }
    EXPECT_EQ(e.*c.current, c.cap);
    EXPECT_TRUE(sheet.AtCap());
    EXPECT_EQ(sheet.CostLine("Cost", "Full"), "Cost (Full)");
    // Nothing else moved.
    const RosterEntry untouched = Entry(2);
    int moved = 0;
    for (int32_t RosterEntry::*f : {&RosterEntry::maxHPCurrent, &RosterEntry::intCurrent, &RosterEntry::strCurrent,
                                    &RosterEntry::powCurrent, &RosterEntry::dexCurrent})
      moved += e.*f != untouched.*f;
    EXPECT_EQ(moved, 1);
  }
  // Skills stop at 99; the third group steps by its range and may pass it.
  LevelUpSheet sheet(t);
  sheet.BeginVisit();
  RosterEntry e = Entry(98);
  sheet.PickSkill(e, 7);
  EXPECT_TRUE(sheet.Plus(100000));
  EXPECT_EQ(e.skillCurrent[7], 101);
  EXPECT_TRUE(sheet.AtCap());
  EXPECT_FALSE(sheet.Plus(100000));
  sheet.PickSkill(e, 10);  // the sheet offers skills 0 to 9 only
  EXPECT_TRUE(sheet.PickedIsSkill());
  EXPECT_EQ(sheet.skill(), 7);
}

TEST(LevelUpSheet, ConfirmingChargesThePoolAndClosingMendsSanity) {
  CampaignCounters c;
  c.experience = 500;
  ChargeExperience(c, 0);
  EXPECT_EQ(c.experienceBeforeMission, 500u);
  EXPECT_EQ(c.experience, 500u);
  ChargeExperience(c, 120);
  EXPECT_EQ(c.experienceBeforeMission, 500u);
  EXPECT_EQ(c.experience, 380u);
  // A pool beyond what a signed figure holds counts as the largest one, and a charge
  // never takes it below 0.
  c.experience = 0xFFFFFFF0u;
  EXPECT_EQ(ExperiencePool(c), 0x7FFFFFFF);
  c.experience = 10;
  ChargeExperience(c, 50);
  EXPECT_EQ(c.experience, 0u);

  // The unit's bytes follow the entry; sanity follows a raised POW (5 x POW in a byte)
  // when the sheet closes, and only then.
  Character raised(1), kept(2);
  RosterEntry r = Entry(10), k = Entry(10);
  r.character = &raised;
  k.character = &kept;
  r.powCurrent = 52;
  r.maxHPCurrent = 300;
  r.sanCurrent = 50;
  k.sanCurrent = 40;
  ApplyCurrentValues(r, raised);
  ApplyCurrentValues(k, kept);
  EXPECT_EQ(raised.POW, 52);
  EXPECT_EQ(raised.MaxHP, 300 & 0xFF);
  EXPECT_EQ(kept.INT, 10);
  std::vector<RosterEntry> roster = {r, k};
  SanityFollowsPower(roster);
  EXPECT_EQ(roster[0].sanCurrent, (5 * 52) & 0xFF);
  EXPECT_EQ(roster[1].sanCurrent, 40);
}
