// The screens of a campaign's start and end run in a real window, as the application runs
// them frame by frame with a fixed frame time: the difficulty screen, the game intro and
// its pages, the loading screen with the mission's briefing and the battle it switches to,
// the tutorial's shorter road, and the game complete screen leading to the end-of-game
// credits. Every click is a pick of the node under the pointer. A picture of each screen
// goes to the build folder (frontend_<name>.png).
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/platform/GWWindow.h"
#include "game/battle/Level.h"
#include "game/frontend/About.h"
#include "game/frontend/GameComplete.h"
#include "game/frontend/GameIntro.h"
#include "game/frontend/LevelDiff.h"
#include "game/frontend/LoadingScreen.h"
#include "game/shell/DataMounts.h"
#include "game/shell/Databases.h"
#include "game/shell/VulmothApp.h"
#include "tests/frontend/ScreenRun.h"

using namespace ScreenRun;

TEST_F(Screens, ANormalCampaignFromTheDifficultyScreenThroughTheIntroAndTheBriefingToItsBattle) {
  NEED_WINDOW();
  for (const char* f : {"lastObjective.data", "lastTurn.data", "prevLastTurn.data", "levelStart.data"})
    Touch(f);
  Start(new LevelDiff());
  ASSERT_TRUE(RunUntilActive());
  Shot("difficulty");
  // The heading in the title font, the three choices and the warning in orange.
  EXPECT_GT(Bright(272, 130, 752, 190), 150) << "no heading";
  for (int y : {223, 283, 343}) EXPECT_GT(Bright(352, y, 672, y + 44), 40) << "no button label at " << y;
  EXPECT_GT(Count(272, 408, 752, 492,
                  [](const uint8_t* p) { return p[0] > 200 && p[1] > 70 && p[1] < 160 && p[2] < 60; }),
            150)
      << "no orange warning";

  Click(Current<LevelDiff>()->normalButton);
  EXPECT_EQ(app->levelId, 2u);
  ASSERT_TRUE(RunUntilSection("FE_GameIntro"));
  ASSERT_TRUE(RunUntilActive());
  EXPECT_FALSE(std::filesystem::exists(saves + "/lastTurn.data"));
  EXPECT_TRUE(std::filesystem::exists(saves + "/prevLastTurn.data"));
  EXPECT_EQ(app->menuMusic, nullptr);
  Shot("intro");
  // The dusk of the 3D scene above the story's veil, and the first page on the veil.
  const uint8_t* sky = &app->pixels[(size_t(kHeight - 1 - 100) * kWidth + 200) * 4];
  EXPECT_GT(sky[2], sky[0]) << "no dusk sky";
  const std::vector<uint8_t> firstPage = app->pixels;
  EXPECT_GT(Bright(100, 375, 860, 525), 400) << "no story text";

  GameIntro* intro = Current<GameIntro>();
  Click(intro->tickButton);
  Shot("intro_page2");
  int changed = 0;
  for (size_t i = 0; i < firstPage.size(); i += 4) changed += firstPage[i] != app->pixels[i];
  EXPECT_GT(changed, 500) << "the page did not turn";
  EXPECT_EQ(app->currentSection, intro);

  Click(intro->tickButton);
  ASSERT_TRUE(RunUntilSection("FE_LOADING"));
  LoadingScreen* loading = Current<LoadingScreen>();
  Level* battle = app->currentLevel;
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(loading->nextSection, battle);
  // The tick comes when the battle has loaded behind the briefing.
  ASSERT_TRUE(RunUntil([&] { return !(loading->tickButton->nodeFlags & GW_NODE_HIDDEN); }));
  EXPECT_TRUE(battle->flags & GWGameSection::kFlagLoaded);
  Run(5);
  Shot("loading");
  EXPECT_GT(Bright(112, 48, 912, 112), 150) << "no mission title";
  EXPECT_GT(Bright(100, 375, 860, 525), 300) << "no briefing";
  // The mission's picture fills the screen around the veils: not black.
  EXPECT_GT(Count(0, 150, 1024, 360, [](const uint8_t* p) { return p[0] + p[1] + p[2] > 60; }), 50000)
      << "no mission picture";

  Click(loading->tickButton);
  ASSERT_TRUE(RunUntilSection("LEVEL"));
  EXPECT_EQ(app->currentSection, battle);
  EXPECT_EQ(app->currentLevel, battle);
  const std::vector<std::string> road = {"FE_LEVELDIFF", "FE_GameIntro", "FE_LOADING", "LEVEL"};
  EXPECT_EQ(sections, road);
}

TEST_F(Screens, TheTutorialGoesStraightToItsBriefing) {
  NEED_WINDOW();
  Start(new LevelDiff());
  ASSERT_TRUE(RunUntilActive());
  Click(Current<LevelDiff>()->tutorialButton);
  ASSERT_TRUE(RunUntilSection("FE_LOADING"));
  LoadingScreen* loading = Current<LoadingScreen>();
  EXPECT_STREQ(loading->titleText->GetText(), "Tutorial");
  ASSERT_TRUE(RunUntil([&] { return !(loading->tickButton->nodeFlags & GW_NODE_HIDDEN); }));
  Click(loading->tickButton);
  ASSERT_TRUE(RunUntilSection("LEVEL"));
  EXPECT_EQ(app->levelId, 1u);
  const std::vector<std::string> road = {"FE_LEVELDIFF", "FE_LOADING", "LEVEL"};
  EXPECT_EQ(sections, road);
}

TEST_F(Screens, TheGameCompleteScreenLeadsToTheEndOfGameCredits) {
  NEED_WINDOW();
  Start(new GameComplete());
  ASSERT_TRUE(RunUntilActive());
  Shot("game_complete");
  EXPECT_GT(Bright(100, 375, 860, 525), 300) << "no closing text";
  // Clicks beside the tick and Escape leave the screen as it is.
  Click(Current<GameComplete>()->closingText);
  app->keyQueue[0].code = GlimmerwickFramework::GW_KEY_ESCAPE;
  app->keyCount = 1;
  Run(40);
  EXPECT_EQ(app->currentSection->name, "FE_GameComplete");
  Click(Current<GameComplete>()->tickButton);
  ASSERT_TRUE(RunUntilSection("FE_ABOUT"));
  EXPECT_EQ(Current<About>()->creditsForm, 1);
}
