// The achievements table and the unlock checks: the rows as stored, the mission check as
// a table of completions, unlocking once, and the table starting locked again.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/framework/GWAchievementService.h"
#include "engine/framework/GWGameApp.h"
#include "game/shell/Achievements.h"

using namespace Vulmoth;
using GlimmerwickFramework::GWAchievementService;

namespace {
// Collects every unlocked row, so comparing the result with an expected set also catches rows that
// were unlocked by mistake.
std::set<int> UnlockedRows() {
  std::set<int> rows;
  for (int i = 0; i < Achievements::kCount; ++i)
    if (IsAchievementUnlocked(i)) rows.insert(i);
  return rows;
}

// The returned check carries its own copy of the types, so it stays valid after the argument is
// gone. An empty list gives a check that answers false to everything.
RosterHasType TypesPresent(std::vector<uint32_t> types) {
  return [types](uint32_t t) {
    for (uint32_t p : types)
      if (p == t) return true;
    return false;
  };
}

// The table and the service outlive a single test, so the rows are locked before and after each
// one. Destroying the service lets the next test begin without one.
class AchievementsTest : public testing::Test {
 protected:
  void SetUp() override { InitAchievements(); }
  void TearDown() override {
    InitAchievements();
    GWAchievementService::DestroyInstance();
  }
};
}  // namespace

TEST_F(AchievementsTest, RowsAsStored) {
  const struct {
    int row;
    const char* title;
    const char* description;
    uint32_t serviceId;
  } rows[] = {
      {0, "Basic Training", "You have completed 'Basic Training'.", 1369752},
      {4, "Super Raider", "You have completed the mission 'The Raid' with a score of 1100 or more.", 1369942},
      {7, "Burying The Dead", "You have completed the mission 'Burying the Dead'.", 1370122},
      {15, "The Thunder Speaks", "You have completed the mission 'The Warning Thunder'.", 1375922},
      {19, "An End to Evil", "You have completed all the missions in the game.", 1375962},
      {22, "Miskatonic Alumni",
       "You have completed all the missions in the game, whilst keeping all the main investigators alive and "
       "with a total score of 10000 or more.",
       1376012},
      {25, "Reanimate Deanimator", "You have killed 50 Reanimates.", 1376052},
  };
  for (const auto& r : rows) {
    const AchievementInfo& info = Achievements::Rows()[r.row];
    EXPECT_EQ(info.title, r.title) << r.row;
    EXPECT_EQ(info.description, r.description) << r.row;
    EXPECT_EQ(info.serviceId, r.serviceId) << r.row;
  }
  // Every row has its texts, and the identifiers grow down the table without repeats.
  for (int i = 0; i < Achievements::kCount; ++i) {
    const AchievementInfo& info = Achievements::Rows()[i];
    EXPECT_FALSE(info.title.empty()) << i;
    EXPECT_FALSE(info.description.empty()) << i;
    EXPECT_EQ(info.unlocked, 0) << i;
    if (i > 0) {
      // Comparing neighbours strictly is enough to rule out a repeat anywhere in the table.
      EXPECT_GT(info.serviceId, Achievements::Rows()[i - 1].serviceId) << i;
    }
  }
  // Row 25 above has this same title, which fixes the table's length at 26 rows.
  EXPECT_EQ(Achievements::Rows()[Achievements::kCount - 1].title, "Reanimate Deanimator");
}

TEST_F(AchievementsTest, MissionCompleteCheck) {
  const std::vector<uint32_t> all = {1, 2, 3, 4, 13};
  // One type short of the full set: type 4 is missing.
  const std::vector<uint32_t> four = {1, 2, 3, 13};
  // All five types out of order and mixed with others, to show that neither order nor extra
  // members matter.
  const std::vector<uint32_t> allAndOthers = {5, 13, 4, 7, 3, 2, 1};
  // Each case names the complete set of rows expected. Level 2 with 1099 points gives row 1 for
  // completion, and one more point adds row 2. At level 12, having all five investigators adds row
  // 20, a score of 40000 adds row 21, and row 22 needs both: 45000 with four investigators gives
  // 21 alone, and 39999 with five gives 20 alone.
  const struct {
    const char* what;
    uint32_t level, score, kills;
    std::vector<uint32_t> roster;
    std::set<int> unlocked;
  } cases[] = {
      {"level 2 just under its score", 2, 1099, 0, {}, {1}},
      {"level 2 at its score", 2, 1100, 0, {}, {1, 2}},
      {"level 3 above the text's score, under the applied one", 3, 1150, 0, {}, {3}},
      {"level 3 at the applied score", 3, 1200, 0, {}, {3, 4}},
      {"level 5", 5, 1299, 0, {}, {5}},
      {"level 6 with its score", 6, 1500, 0, {}, {7, 8}},
      {"level 7 with its score", 7, 1800, 0, {}, {9, 10}},
      {"level 8 under its score", 8, 2699, 0, {}, {11}},
      {"level 9 with its score", 9, 3500, 0, {}, {13, 14}},
      {"level 11 with its score", 11, 11500, 0, {}, {15, 16}},
      {"levels 4 and 10 have no rows", 4, 50000, 0, all, {}},
      {"", 10, 50000, 0, all, {}},
      {"the tutorial is not the mission check's", 1, 50000, 0, all, {}},
      {"the second campaign has no rows", 13, 50000, 0, all, {}},
      {"", 17, 50000, 0, all, {}},
      {"24 Reanimates", 4, 0, 24, {}, {}},
      {"25 Reanimates", 4, 0, 25, {}, {24}},
      {"49 Reanimates", 2, 0, 49, {}, {1, 24}},
      {"50 Reanimates", 4, 0, 50, {}, {25}},
      {"60 Reanimates: the higher row only", 4, 0, 60, {}, {25}},
      {"level 12 with four investigators", 12, 45000, 0, four, {17, 18, 21}},
      {"level 12 with all five", 12, 45000, 0, all, {17, 18, 20, 21, 22}},
      {"level 12 with all five among others", 12, 40000, 0, allAndOthers, {17, 18, 20, 21, 22}},
      {"level 12 with all five, low score", 12, 13499, 0, all, {17, 20}},
      {"level 12 just under the final score", 12, 39999, 0, all, {17, 18, 20}},
      {"level 12 with no roster", 12, 40000, 0, {}, {17, 18, 21}},
      {"rows 19 and 23 never unlock", 12, 4000000, 100, all, {17, 18, 20, 21, 22, 25}},
  };
  for (const auto& c : cases) {
    // Unlocked rows stay unlocked, so without this each case would also see the rows of the cases
    // before it.
    InitAchievements();
    UnlockMissionAchievements(c.level, c.score, c.kills, TypesPresent(c.roster));
    // Level and score are printed because some cases have no label of their own.
    EXPECT_EQ(UnlockedRows(), c.unlocked) << c.what << " (level " << c.level << ", score " << c.score << ")";
  }
}

TEST_F(AchievementsTest, MainInvestigatorsCountedByType) {
  EXPECT_EQ(CountMainInvestigators(TypesPresent({})), 0);
  // None of these types counts, although some lie right next to type 4 or 13.
  EXPECT_EQ(CountMainInvestigators(TypesPresent({5, 6, 7, 12, 14, 40})), 0);
  EXPECT_EQ(CountMainInvestigators(TypesPresent({13, 1})), 2);
  EXPECT_EQ(CountMainInvestigators(TypesPresent({1, 2, 3, 4, 13})), 5);
  // A default-made RosterHasType has no check inside it and must count as nobody present, without
  // being called.
  EXPECT_EQ(CountMainInvestigators(RosterHasType()), 0);
}

TEST_F(AchievementsTest, UnlockingSetsAFlagOnceThroughTheService) {
  // PeekInstance looks without creating, so this shows that the first unlock is what brings the
  // service into being.
  EXPECT_EQ(GWAchievementService::PeekInstance(), nullptr);
  UnlockAchievement(Achievements::kBasicTraining);
  GWAchievementService* service = GWAchievementService::PeekInstance();
  ASSERT_NE(service, nullptr);
  UnlockAchievement(Achievements::kBasicTraining);
  EXPECT_EQ(GWAchievementService::Instance(), service);
  EXPECT_EQ(UnlockedRows(), std::set<int>{0});
  EXPECT_EQ(Achievements::Rows()[0].unlocked, 1);

  // Rows outside the table change nothing.
  UnlockAchievement(-1);
  // The count is one past the last row, so both ends of the range are tried.
  UnlockAchievement(Achievements::kCount);
  EXPECT_FALSE(IsAchievementUnlocked(Achievements::kCount));
  EXPECT_EQ(UnlockedRows(), std::set<int>{0});

  // A mission completed twice unlocks nothing more.
  UnlockMissionAchievements(3, 1200, 0, TypesPresent({}));
  UnlockMissionAchievements(3, 1200, 0, TypesPresent({}));
  // Level 3 with 1200 points gives rows 3 and 4; row 0 remains from the direct unlock above.
  EXPECT_EQ(UnlockedRows(), (std::set<int>{0, 3, 4}));
}

TEST_F(AchievementsTest, AProgramStartLocksEveryRowAgain) {
  // Unlocking directly reaches every row, including 19 and 23, which the mission check never
  // unlocks.
  for (int i = 0; i < Achievements::kCount; ++i) UnlockAchievement(i);
  EXPECT_EQ(UnlockedRows().size(), static_cast<size_t>(Achievements::kCount));
  InitAchievements();
  EXPECT_TRUE(UnlockedRows().empty());
  // Locking the rows again leaves their texts in place.
  EXPECT_EQ(Achievements::Rows()[12].title, "The Fire Shouts");
}

TEST_F(AchievementsTest, TheApplicationsTeardownDeletesTheService) {
  {
    // The inner scope ends the application's life before the check below, so its destructor has
    // already run.
    GlimmerwickFramework::GWGameApp app;
    UnlockAchievement(Achievements::kReanimateSlayer);
    EXPECT_NE(GWAchievementService::PeekInstance(), nullptr);
  }
  EXPECT_EQ(GWAchievementService::PeekInstance(), nullptr);
  // The flag lives in the table and not in the service, so it stays set until InitAchievements
  // runs again.
  EXPECT_TRUE(IsAchievementUnlocked(Achievements::kReanimateSlayer));
}
