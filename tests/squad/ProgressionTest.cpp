// Levelling-up costs: the band rules of each table, buying and giving back points against
// the pool, and the progression file read from the sample data and from damaged copies.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWJson.h"
#include "game/shell/DataMounts.h"
#include "game/squad/ProgressionTables.h"
#include "tests/squad/SquadFixtures.h"

using namespace Vulmoth;

TEST(Progression, CostsByBand) {
  const ProgressionTables t = Worked();
  struct Case {
    int skill;
    int32_t value;
    int32_t cost;
  };
  // Skill 4 (rifles) uses the skills table, skill 7 (first aid) the third one.
  const Case cases[] = {
      {4, 0, 5},   {4, 1, 10}, {4, 9, 10}, {4, 10, 15}, {4, 19, 15}, {4, 20, 20}, {4, 189, 100},
      {4, 190, 0}, {7, 0, 6},  {7, 2, 6},  {7, 3, 12},  {7, 5, 12},  {7, 6, 18},  {7, 8, 18},
      {7, 9, 0},   {7, 98, 0}, {1, 4, 12}, {9, 7, 18},  {0, 15, 15}, {8, 5, 10},
  };
  for (const Case& c : cases)
    EXPECT_EQ(t.GetProgressionCost(c.skill, c.value), c.cost) << "skill " << c.skill << " at " << c.value;
  EXPECT_EQ(t.GetProgressionRange(7), 3);
  EXPECT_EQ(t.GetProgressionRange(4), 1);
  // Core statistics: the table below 18, nothing from 18 on (the limit is 18, not the count).
  EXPECT_EQ(t.GetCoreStatCost(0), 10);
  EXPECT_EQ(t.GetCoreStatCost(17), 27);
  EXPECT_EQ(t.GetCoreStatCost(18), 0);
  EXPECT_EQ(t.GetCoreStatCost(19), 0);
  // MaxHP: the band of the value, past the range too.
  EXPECT_EQ(t.GetMaxHPCost(0), 20);
  EXPECT_EQ(t.GetMaxHPCost(12), 40);
  EXPECT_EQ(t.GetMaxHPCost(25), 70);
  EXPECT_EQ(t.GetMaxHPCost(38), 20 + 10 * 7);
}

TEST(Progression, DataBeyondItsTablesCostsNothing) {
  ProgressionTables t = Worked();
  t.skillCosts.resize(3);
  t.maxHPCosts.resize(2);
  t.coreCosts.resize(5);
  EXPECT_EQ(t.GetProgressionCost(4, 150), 0);
  EXPECT_EQ(t.GetMaxHPCost(39), 0);
  EXPECT_EQ(t.GetCoreStatCost(10), 0);
  EXPECT_EQ(t.GetCoreStatCost(-3), 0);
  t.maxHPRange = 0;
  EXPECT_EQ(t.GetMaxHPCost(10), 0);
  t.thirdCount = 0;
  EXPECT_EQ(t.GetProgressionCost(7, 1), 0);
}

TEST(Progression, BuyingAndGivingBack) {
  const ProgressionTables t = Worked();
  // First aid in steps of 3, past 99 when bought at 98: the cap is tested before the step.
  ProgressionValue aid{ProgressionStat::Skill, 7, 98, 98, kSkillCap, 0};
  int32_t spent = 0;
  EXPECT_TRUE(BuyPoint(t, aid, spent, 1000));
  EXPECT_EQ(aid.current, 101);
  EXPECT_FALSE(BuyPoint(t, aid, spent, 1000));
  // A free point can go back down to its base; not below it.
  EXPECT_TRUE(GiveBackPoint(t, aid, spent));
  EXPECT_EQ(aid.current, 98);
  EXPECT_FALSE(GiveBackPoint(t, aid, spent));

  // Buying and giving back leave the spent XP as it was, and the refund is shown.
  ProgressionValue rifle{ProgressionStat::Skill, 4, 9, 9, kSkillCap, 0};
  spent = 0;
  ASSERT_TRUE(BuyPoint(t, rifle, spent, 100));
  EXPECT_EQ(spent, 10);
  EXPECT_EQ(rifle.shownCost, 15);
  ASSERT_TRUE(GiveBackPoint(t, rifle, spent));
  EXPECT_EQ(spent, 0);
  EXPECT_EQ(rifle.shownCost, 10);
  // A cost above what the pool has left is refused and nothing changes.
  EXPECT_FALSE(BuyPoint(t, rifle, spent, 9));
  EXPECT_EQ(rifle.current, 9);
  EXPECT_EQ(spent, 0);
  // A point bought on an earlier visit (above this visit's base) cannot be refunded below 0.
  ProgressionValue earlier{ProgressionStat::Skill, 4, 5, 12, kSkillCap, 0};
  spent = 0;
  EXPECT_FALSE(GiveBackPoint(t, earlier, spent));
  EXPECT_EQ(earlier.current, 12);

  // A core statistic at 18 costs nothing and still stops at its cap.
  ProgressionValue str{ProgressionStat::Core, 0, 18, 18, t.capSTR, 0};
  spent = 0;
  EXPECT_TRUE(BuyPoint(t, str, spent, 0));
  EXPECT_TRUE(BuyPoint(t, str, spent, 0));
  EXPECT_FALSE(BuyPoint(t, str, spent, 0));
  EXPECT_EQ(str.current, 20);
  EXPECT_EQ(spent, 0);

  // MaxHP, in every band up to the cap: the cost shown when it is selected is what a
  // purchase charges, the cost shown after it is what the next one charges, and giving
  // the point back refunds what it cost.
  for (int32_t at = 0; at < t.capMaxHP; ++at) {
    SCOPED_TRACE(at);
    ProgressionValue hp{ProgressionStat::MaxHP, 0, at, at, t.capMaxHP, t.GetMaxHPCost(at)};
    const int32_t shown = hp.shownCost;
    spent = 0;
    ASSERT_TRUE(BuyPoint(t, hp, spent, 1000));
    EXPECT_EQ(spent, shown);
    EXPECT_EQ(spent, 20 + 10 * (at / 5));
    const int32_t shownAfter = hp.shownCost;
    if (hp.current < hp.cap) {
      int32_t more = spent;
      ProgressionValue next = hp;
      ASSERT_TRUE(BuyPoint(t, next, more, 1000));
      EXPECT_EQ(more - spent, shownAfter);
    }
    ASSERT_TRUE(GiveBackPoint(t, hp, spent));
    EXPECT_EQ(spent, 0);
    EXPECT_EQ(hp.current, at);
    EXPECT_EQ(hp.shownCost, shown);
  }
}

TEST(Progression, TheSampleFileMeetsItsConstraints) {
  GlimmerwickFramework::GWFileSystem::DeleteInstance();
  GlimmerwickFramework::GWFileSystem::Instance()->root = GW_TEST_DATA_DIR;
  MountDataFolders();
  ProgressionTables t;
  ASSERT_TRUE(t.Load());
  EXPECT_GE(t.coreCount, kCoreCostLimit);
  EXPECT_EQ(static_cast<int32_t>(t.coreCosts.size()), t.coreCount);
  EXPECT_GT(static_cast<int32_t>(t.maxHPCosts.size()), t.maxHPRange);
  EXPECT_GE(static_cast<int32_t>(t.maxHPCosts.size()), (t.capMaxHP - 1) / t.maxHPRange + 1);
  EXPECT_GE(static_cast<int32_t>(t.skillCosts.size()), t.coreCount);
  EXPECT_GT(t.thirdRange, 1);
  for (int32_t cap : {t.capSTR, t.capINT, t.capPOW, t.capDEX, t.capMaxHP}) EXPECT_GT(cap, 0);
  for (int32_t c : t.skillCosts) EXPECT_GT(c, 0);
  GlimmerwickFramework::GWFileSystem::DeleteInstance();
}

TEST(Progression, MissingAndMistypedKeys) {
  const std::string path = testing::TempDir() + "gw_progression.json";
  std::ofstream(path) << R"({
    "Core Stats Progression": {"Count": 3, "Range0": 7, "Range1": "eight", "Range2": [9]},
    "Character Stat Progression Max": {"STR": 11, "INT": {"x": 1}},
    "MaxHP Progression": {"Count": 4, "MaxHPProgressionCost0": 1},
    "Skills Progression Third": {"Count": 2},
    "Skills Progression": {"Count": 100000000, "Range": 5, "SkillProgressionCost1": 3}
  })";
  const int mount = GlimmerwickFramework::g_JsonMount;
  GlimmerwickFramework::g_JsonMount = -1;
  ProgressionTables t;
  t.capINT = 5;
  ASSERT_TRUE(t.Load(path));
  GlimmerwickFramework::g_JsonMount = mount;
  // The core list has its count's entries whether or not "Range" is there; text and
  // arrays count as missing.
  EXPECT_EQ(t.coreCosts, (std::vector<int32_t>{7, 0, 0}));
  EXPECT_EQ(t.capSTR, 11);
  EXPECT_EQ(t.capINT, 5);
  // Without its "Range" the MaxHP list is not read; the third group keeps its count.
  EXPECT_TRUE(t.maxHPCosts.empty());
  EXPECT_EQ(t.thirdCount, 2);
  EXPECT_TRUE(t.thirdCosts.empty());
  // A count beyond any list a file could hold is cut, not allocated.
  EXPECT_LE(t.skillCosts.size(), 4096u);
  EXPECT_EQ(t.skillCosts[1], 3);
  EXPECT_FALSE(t.Load(testing::TempDir() + "gw_no_such_progression.json"));
  std::filesystem::remove(path);
}
