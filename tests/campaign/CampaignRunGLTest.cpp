// The campaign played through in a window, each level won once by the policy player: the
// tutorial on the road from the difficulty screen to the first battle, level 2 on the road
// through the results and the hub to the next briefing, levels 3 to 11 each from its own
// start, the last night on the road to the game complete screen and the credits, and the
// add-on's five missions one after the other, the squad carried on, to the main menu.
#include <gtest/gtest.h>

#include <cstdio>

#include "game/frontend/About.h"
#include "game/frontend/GameComplete.h"
#include "game/frontend/GameIntro.h"
#include "game/frontend/LevelComplete.h"
#include "game/frontend/LevelDiff.h"
#include "game/squad/TeamManagement.h"
#include "tests/campaign/CampaignRun.h"

using CampaignTest::CampaignRun;
using Vulmoth::Level;

namespace {

// A separate class because GoogleTest does not let TEST_F and TEST_P tests share one suite; the
// parameter is the level's number.
class LevelWon : public CampaignRun, public testing::WithParamInterface<uint32_t> {};

}  // namespace

TEST_F(CampaignRun, LevelTwoWonLeadsThroughTheResultsAndTheHubToLevelThreesBriefing) {
  NEED_WINDOW();
  Level* battle = StartBattle(2, 2);
  // Checked before playing, so that a level that did not load fails here and not after up to
  // kBattleFrames frames.
  ASSERT_TRUE(battle->flags & GlimmerwickFramework::GWGameSection::kFlagLoaded);
  // PlayBattle returns the name of the section that took over, or an empty string when the frame
  // limit ran out. It also fills report, which is streamed only after the call, so the message
  // describes this battle.
  ASSERT_EQ(PlayBattle(battle), "LEVEL_COMPLETE") << report;
  // SetUp puts the speed at 1, the value at which the policy presses fast forward once.
  EXPECT_EQ(Vulmoth::GameSettings::gameSpeed, Vulmoth::LevelCharacterHUD::kFastSpeed)
      << "fast forward was not taken";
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
  // Each Click runs a frame of its own, so the first is taken before the second is pointed.
  // Without that frame the second pointer event would replace the first.
  Click(hub->continueButton);
  Click(hub->confirmTick);
  ASSERT_TRUE(RunUntilSection("FE_LOADING"));
  auto* loading = Current<Vulmoth::LoadingScreen>();
  ASSERT_NE(loading, nullptr);
  // The next battle already hangs behind the loading screen, so its number can be read without
  // entering it; the cast gives null if another kind of section waits there.
  auto* next = dynamic_cast<Level*>(loading->nextSection);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->levelNumber, 3u);
  EXPECT_EQ((std::vector<std::string>{"LEVEL", "LEVEL_COMPLETE", "TEAM_MANAGEMENT", "FE_LOADING"}), sections);
}

TEST_F(CampaignRun, TheTutorialWonLeadsThroughTheDifficultyChoiceAndTheIntroToTheFirstBattle) {
  NEED_WINDOW();
  // This road starts at a screen and not through StartBattle, so the generator has to be seeded
  // here for the run to repeat.
  GlimmerwickFramework::GWSeedRand(1);
  Start(new Vulmoth::LevelDiff());
  ASSERT_TRUE(RunUntilActive());
  Click(Current<Vulmoth::LevelDiff>()->tutorialButton);
  Level* tutorial = PassBriefing();
  ASSERT_NE(tutorial, nullptr);
  EXPECT_EQ(tutorial->levelNumber, 1u);
  // A won tutorial returns to the difficulty screen, not to the results that the other battles of
  // the main campaign lead to.
  ASSERT_EQ(PlayBattle(tutorial), "FE_LEVELDIFF") << report;
  ASSERT_TRUE(RunUntilActive());
  Click(Current<Vulmoth::LevelDiff>()->normalButton);
  ASSERT_TRUE(RunUntilSection("FE_GameIntro"));
  ASSERT_TRUE(RunUntilActive());
  auto* intro = Current<Vulmoth::GameIntro>();
  ASSERT_NE(intro, nullptr);
  Click(intro->tickButton);
  Click(intro->tickButton);
  Level* first = PassBriefing();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->levelNumber, 2u);
  // The whole road in order, repeats included: the difficulty screen, the loading screen and the
  // level each appear twice, so a detour or a skipped screen fails the comparison.
  EXPECT_EQ((std::vector<std::string>{"FE_LEVELDIFF", "FE_LOADING", "LEVEL", "FE_LEVELDIFF", "FE_GameIntro",
                                      "FE_LOADING", "LEVEL"}),
            sections);
}

TEST_F(CampaignRun, TheLastMainMissionWonLeadsToTheGameCompleteScreenAndTheCredits) {
  NEED_WINDOW();
  Level* battle = StartBattle(12, 12);
  ASSERT_EQ(PlayBattle(battle), "LEVEL_COMPLETE") << report;
  ASSERT_TRUE(RunUntilActive());
  Click(Current<Vulmoth::LevelComplete>()->tickButton);
  ASSERT_TRUE(RunUntilSection("FE_GameComplete"));
  ASSERT_TRUE(RunUntilActive());
  Click(Current<Vulmoth::GameComplete>()->tickButton);
  ASSERT_TRUE(RunUntilSection("FE_ABOUT"));
  EXPECT_EQ(Current<Vulmoth::About>()->creditsForm, 1) << "the end-of-game form of the credits";
  EXPECT_EQ((std::vector<std::string>{"LEVEL", "LEVEL_COMPLETE", "FE_GameComplete", "FE_ABOUT"}), sections);
}

// Only mission 13 is started directly. Missions 14 to 17 are entered through the briefing the
// previous victory leads to, so what the application holds is carried along.
TEST_F(CampaignRun, TheAddOnCampaignsFiveMissionsArePlayedOneAfterTheOtherToTheMainMenu) {
  NEED_WINDOW();
  Level* battle = StartBattle(13, 13);
  for (uint32_t id = 13; id <= 17; ++id) {
    SCOPED_TRACE("mission " + std::to_string(id));
    // PassBriefing gives null when the road to the next mission broke off; that is caught here, at
    // the top of the next round, before the level is used.
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->levelNumber, id);
    const std::string next = PlayBattle(battle);
    std::printf("level %u: %s\n", id, report.c_str());
    if (id < 17) {
      // Fatal, unlike the check for the last mission, because PassBriefing below needs the loading
      // screen to be there.
      ASSERT_EQ(next, "FE_LOADING") << report;
      EXPECT_EQ(app->levelId, id + 1);
      battle = PassBriefing();
    } else {
      EXPECT_EQ(next, "FE_FRONTEND") << report;
    }
  }
  EXPECT_EQ(sections.back(), "FE_FRONTEND");
}

TEST_P(LevelWon, ByThePolicyFromItsOwnStart) {
  NEED_WINDOW();
  const uint32_t id = GetParam();
  // The seed follows the level, 1003 for level 3 and 1011 for level 11, so each case repeats by
  // itself whatever ran before it.
  Level* battle = StartBattle(id, 1000 + id);
  ASSERT_TRUE(battle->flags & GlimmerwickFramework::GWGameSection::kFlagLoaded);
  EXPECT_EQ(PlayBattle(battle), "LEVEL_COMPLETE") << report;
  std::printf("level %u: %s\n", id, report.c_str());
  EXPECT_FALSE(app->roster.empty()) << "the squad came back from the battle";
}

// Range leaves out its end: 3 to 11, nine tests, named Level3 to Level11.
INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelWon, testing::Range(3u, 12u),
                         [](const testing::TestParamInfo<uint32_t>& info) {
                           return "Level" + std::to_string(info.param);
                         });
