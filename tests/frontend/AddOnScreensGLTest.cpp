// The add-on campaign's screens run in a real window from the main menu, frame by frame,
// with every click a pick of the node under the pointer: a new add-on campaign through its
// difficulty screen and the intro's diary pages to the first mission's briefing and into
// the mission; a resume
// of the add-on campaign's newest save; and Escape back out of both screens. A picture of
// each screen goes to the build folder (frontend_<name>.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/gfx/GWTextPanel2D.h"
#include "game/battle/Level.h"
#include "game/frontend/DLC.h"
#include "game/frontend/DLCLevelDiff.h"
#include "game/frontend/FrontEnd.h"
#include "game/frontend/GameIntro.h"
#include "game/frontend/LevelDiff.h"
#include "game/frontend/LoadingScreen.h"
#include "tests/frontend/ScreenRun.h"

using namespace ScreenRun;

namespace {
class AddOnScreens : public Screens {
 protected:
  void Escape() {
    app->keyQueue[0].code = GlimmerwickFramework::GW_KEY_ESCAPE;
    app->keyCount = 1;
    Run(1);
  }
  // From a new main menu to the add-on menu taking input.
  void OpenAddOnMenu() {
    Start(new FrontEnd());
    ASSERT_TRUE(RunUntilActive());
    Click(Current<FrontEnd>()->addOnButton);
    ASSERT_TRUE(RunUntilSection("FE_DLC"));
    ASSERT_TRUE(RunUntilActive());
  }
};
}  // namespace

TEST_F(AddOnScreens, ANewAddOnCampaignStartsAtItsFirstMissionThroughTheDiaryPages) {
  NEED_WINDOW();
  for (const char* f : {"lastTurn.data", "qd_lastTurn.data", "qd_prevLastTurn.data"}) Touch(f);
  OpenAddOnMenu();
  EXPECT_EQ(app->campaign, 1u);
  Shot("addon_menu");
  EXPECT_GT(Bright(250, 100, 780, 150), 150) << "no title";
  EXPECT_GT(Bright(450, 190, 920, 400), 300) << "no story";
  // The diary's pages beside the story.
  EXPECT_GT(Count(150, 200, 380, 380, [](const uint8_t* p) { return p[0] > 180 && p[1] > 160 && p[0] - p[2] > 30; }),
            3000)
      << "no diary";
  // The main menu's hidden service buttons, whose file this menu loads too, stay hidden.
  EXPECT_LT(Bright(900, 20, 1024, 80, 240), 50) << "the service buttons show";

  Click(Current<DLC>()->newCampaignButton);
  ASSERT_TRUE(RunUntilSection("FE_DLCLEVELDIFF"));
  ASSERT_TRUE(RunUntilActive());
  Shot("addon_difficulty");
  for (int y : {263, 323}) EXPECT_GT(Bright(352, y, 672, y + 44), 40) << "no button label at " << y;
  EXPECT_GT(Count(272, 403, 752, 487,
                  [](const uint8_t* p) { return p[0] > 200 && p[1] > 70 && p[1] < 160 && p[2] < 60; }),
            150)
      << "no orange warning";

  Click(Current<DLCLevelDiff>()->hardButton);
  EXPECT_EQ(app->levelId, 13u);
  EXPECT_EQ(app->difficulty, 1u);
  ASSERT_TRUE(RunUntilSection("FE_GameIntro"));
  ASSERT_TRUE(RunUntilActive());
  // Only the add-on campaign's resume files went.
  EXPECT_FALSE(std::filesystem::exists(saves + "/qd_lastTurn.data"));
  EXPECT_TRUE(std::filesystem::exists(saves + "/qd_prevLastTurn.data"));
  EXPECT_TRUE(std::filesystem::exists(saves + "/lastTurn.data"));
  GameIntro* intro = Current<GameIntro>();
  EXPECT_NE(std::string(intro->pageText->GetText()).find("diary"), std::string::npos);
  Click(intro->tickButton);
  Click(intro->tickButton);
  ASSERT_TRUE(RunUntilSection("FE_LOADING"));
  LoadingScreen* loading = Current<LoadingScreen>();
  EXPECT_STREQ(loading->titleText->GetText(), "The Capture of St Molay");
  EXPECT_EQ(app->campaign, 1u);
  // The first mission loads behind its briefing, and the tick leads into it.
  ASSERT_TRUE(RunUntil([&] { return !(loading->tickButton->nodeFlags & GW_NODE_HIDDEN); }));
  Click(loading->tickButton);
  ASSERT_TRUE(RunUntilSection("LEVEL"));
  ASSERT_NE(app->currentLevel, nullptr);
  EXPECT_EQ(app->currentLevel->levelNumber, 13u);
  EXPECT_EQ(app->levelFile, "Level_DLC_OrlesksDiary_CaptureStMolay_1.json");
  EXPECT_GT(app->currentLevel->players.count, 0u);
  Run(30);
  Shot("addon_first_mission");
  const std::vector<std::string> road = {"FE_FRONTEND", "FE_DLC",     "FE_DLCLEVELDIFF",
                                         "FE_GameIntro", "FE_LOADING", "LEVEL"};
  EXPECT_EQ(sections, road);
}

TEST_F(AddOnScreens, ResumeLoadsTheAddOnCampaignsNewestSave) {
  NEED_WINDOW();
  // A save of the add-on campaign taken on a difficulty screen, and an older one.
  app->campaign = 1;
  app->SetLevel(15);
  app->counters.money = 340;
  LevelDiff taken;
  app->currentSection = &taken;
  ASSERT_TRUE(app->SaveGame("qd_lastObjective.data"));
  Touch("qd_levelStart.data");
  app->currentSection = nullptr;
  app->SetLevel(0);
  app->counters.money = 0;

  OpenAddOnMenu();
  EXPECT_STREQ(Current<DLC>()->resumeFileName, "qd_lastObjective.data");
  Click(Current<DLC>()->resumeButton);
  ASSERT_TRUE(RunUntilSection("FE_LOADING"));
  LoadingScreen* loading = Current<LoadingScreen>();
  ASSERT_TRUE(RunUntil([&] { return !(loading->tickButton->nodeFlags & GW_NODE_HIDDEN); }));
  EXPECT_EQ(app->levelId, 15u);
  EXPECT_EQ(app->counters.money, 340u);
  Click(loading->tickButton);
  ASSERT_TRUE(RunUntilSection("FE_LEVELDIFF"));
  // The resumed campaign goes on saving into the add-on campaign's files.
  EXPECT_EQ(app->campaign, 1u);
  const std::vector<std::string> road = {"FE_FRONTEND", "FE_DLC", "FE_LOADING", "FE_LEVELDIFF"};
  EXPECT_EQ(sections, road);
}

TEST_F(AddOnScreens, EscapeLeadsBackFromTheDifficultyScreenToTheMenuAndFromTheMenuToTheMainMenu) {
  NEED_WINDOW();
  OpenAddOnMenu();
  // Without an add-on save the resume button is veiled: a click on it does nothing.
  EXPECT_EQ(Current<DLC>()->resumeFileName, nullptr);
  Click(Current<DLC>()->resumeButton);
  Run(40);
  EXPECT_EQ(app->currentSection->name, "FE_DLC");

  Click(Current<DLC>()->newCampaignButton);
  ASSERT_TRUE(RunUntilSection("FE_DLCLEVELDIFF"));
  ASSERT_TRUE(RunUntilActive());
  Escape();
  ASSERT_TRUE(RunUntilSection("FE_DLC"));
  ASSERT_TRUE(RunUntilActive());
  EXPECT_EQ(app->campaign, 1u);
  Escape();
  ASSERT_TRUE(RunUntilSection("FE_FRONTEND"));
  EXPECT_EQ(app->campaign, 0u);
  const std::vector<std::string> road = {"FE_FRONTEND", "FE_DLC", "FE_DLCLEVELDIFF", "FE_DLC", "FE_FRONTEND"};
  EXPECT_EQ(sections, road);
}
