// The campaign played through in a window: each level's battle won by the policy player
// from its own start, and the sections a won mission leads through.
#include <gtest/gtest.h>

#include <cstdio>

#include "game/frontend/LevelComplete.h"
#include "game/squad/TeamManagement.h"
#include "tests/campaign/CampaignRun.h"

using CampaignTest::CampaignRun;
using Vulmoth::Level;

namespace {

// The section a won mission hands over to.
std::string AfterVictory(uint32_t levelId) {
  if (levelId == 1) return "FE_LEVELDIFF";
  if (levelId >= 13 && levelId <= 16) return "FE_LOADING";
  if (levelId == 17) return "FE_FRONTEND";
  return "LEVEL_COMPLETE";
}

class LevelWon : public CampaignRun, public testing::WithParamInterface<uint32_t> {};

}  // namespace

TEST_F(CampaignRun, LevelTwoWonLeadsThroughTheResultsAndTheHubToLevelThreesBriefing) {
  NEED_WINDOW();
  Level* battle = StartBattle(2, 2);
  ASSERT_TRUE(battle->flags & GlimmerwickFramework::GWGameSection::kFlagLoaded);
  EXPECT_EQ(PlayBattle(battle), "LEVEL_COMPLETE") << report;
  EXPECT_EQ(Vulmoth::GameSettings::gameSpeed, Vulmoth::LevelCharacterHUD::kFastSpeed) << "fast forward was not taken";
  std::printf("level 2: %s\n", report.c_str());
  ASSERT_TRUE(RunUntilActive());
  auto* results = Current<Vulmoth::LevelComplete>();
  ASSERT_NE(results, nullptr);
  EXPECT_GT(app->counters.enemiesKilled, 0u);
  Click(results->tickButton);
  ASSERT_TRUE(RunUntilSection("TEAM_MANAGEMENT"));
  ASSERT_TRUE(RunUntilActive());
  auto* hub = Current<Vulmoth::TeamManagement>();
  ASSERT_NE(hub, nullptr);
  EXPECT_FALSE(app->roster.empty()) << "the squad came back from the battle";
  Click(hub->continueButton);
  Click(hub->confirmTick);
  ASSERT_TRUE(RunUntilSection("FE_LOADING"));
  auto* loading = Current<Vulmoth::LoadingScreen>();
  ASSERT_NE(loading, nullptr);
  auto* next = dynamic_cast<Level*>(loading->nextSection);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->levelNumber, 3u);
  EXPECT_EQ((std::vector<std::string>{"LEVEL", "LEVEL_COMPLETE", "TEAM_MANAGEMENT", "FE_LOADING"}), sections);
}

TEST_P(LevelWon, ByThePolicyFromItsOwnStart) {
  NEED_WINDOW();
  const uint32_t id = GetParam();
  Level* battle = StartBattle(id, 1000 + id);
  ASSERT_TRUE(battle->flags & GlimmerwickFramework::GWGameSection::kFlagLoaded);
  EXPECT_EQ(PlayBattle(battle), AfterVictory(id)) << report;
  std::printf("level %u: %s\n", id, report.c_str());
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelWon, testing::Range(1u, 18u),
                         [](const testing::TestParamInfo<uint32_t>& info) {
                           return "Level" + std::to_string(info.param);
                         });
