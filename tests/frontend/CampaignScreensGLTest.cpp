// The screens between two missions run in a real window, frame by frame, with every click
// a pick of the node under the pointer: the level complete screen to the team management
// hub, whose help, confirm box and continue lead to the next mission's briefing; and the
// level failed screen, whose greyed last objective takes no click while its greyed-looking
// restart still starts the mission again. A picture of each screen goes to the build
// folder (frontend_<name>.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/gfx/GWTextPanel2D.h"
#include "game/battle/Level.h"
#include "game/frontend/LevelComplete.h"
#include "game/frontend/LevelFailed.h"
#include "game/frontend/LoadingScreen.h"
#include "game/squad/TeamManagement.h"
#include "game/units/Character.h"
#include "tests/frontend/ScreenRun.h"

using namespace ScreenRun;

namespace {
class CampaignScreens : public Screens {
 protected:
  std::string SaveBytes(const char* name) const {
    std::ifstream in(saves + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};
}  // namespace

TEST_F(CampaignScreens, TheResultsLeadToTheHubAndTheHubToTheNextBriefing) {
  NEED_WINDOW();
  app->SetLevel(3);
  app->counters.experienceBeforeMission = 100;
  app->counters.experience = 450;
  app->counters.score = 2000;
  Character* unit = CreateCharacterByName("Captain Zuve");
  ASSERT_NE(unit, nullptr);
  unit->SetTypeName("Zuve");
  unit->HP = unit->MinHP + 1;
  app->AddRosterEntry(RosterEntryFor(unit));

  Start(new LevelComplete());
  ASSERT_TRUE(RunUntilActive());
  Shot("level_complete");
  EXPECT_GT(Bright(250, 110, 780, 150), 150) << "no heading";
  // The six labels on the left, their numbers on the right.
  EXPECT_GT(Bright(200, 170, 650, 470, 180), 600) << "no labels";
  EXPECT_GT(Bright(640, 170, 800, 470, 180), 80) << "no figures";

  Click(Current<LevelComplete>()->tickButton);
  ASSERT_TRUE(RunUntilSection("TEAM_MANAGEMENT"));
  ASSERT_TRUE(RunUntilActive());
  TeamManagement* hub = Current<TeamManagement>();
  EXPECT_EQ(unit->HP, unit->MaxHP) << "the squad rests in the hub";
  const std::string save = SaveBytes("levelStart.data");
  EXPECT_NE(save.find(std::string("TEAM_MANAGEMENT\0", 16)), std::string::npos) << "no level-start save";
  Shot("hub");
  EXPECT_GT(Bright(250, 180, 780, 225), 150) << "no heading";

  // The help is shown and, while it is, the continue button does nothing.
  Click(hub->helpButton);
  EXPECT_TRUE(hub->HelpShown());
  Shot("hub_help");
  Click(hub->continueButton);
  Run(5);
  EXPECT_FALSE(hub->ConfirmBoxShown());
  Click(hub->helpButton);
  EXPECT_FALSE(hub->HelpShown());

  // Continue asks first; the cross takes the question back.
  Click(hub->continueButton);
  EXPECT_TRUE(hub->ConfirmBoxShown());
  Shot("hub_confirm");
  EXPECT_GT(Bright(400, 280, 620, 320), 100) << "no question";
  Click(hub->confirmCross);
  EXPECT_FALSE(hub->ConfirmBoxShown());
  EXPECT_EQ(app->levelId, 3u);

  Click(hub->continueButton);
  Click(hub->confirmTick);
  EXPECT_EQ(app->levelId, 4u);
  ASSERT_TRUE(RunUntilSection("FE_LOADING"));
  LoadingScreen* loading = Current<LoadingScreen>();
  auto* battle = dynamic_cast<Level*>(loading->nextSection);
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(battle->levelNumber, 4u);
  EXPECT_EQ((std::vector<std::string>{"LEVEL_COMPLETE", "TEAM_MANAGEMENT", "FE_LOADING"}), sections);
}

TEST_F(CampaignScreens, TheFailedScreenWithoutSavesStartsTheMissionAgain) {
  NEED_WINDOW();
  app->SetLevel(2);
  Start(new LevelFailed(LevelFailed::kSquadLost));
  ASSERT_TRUE(RunUntilActive());
  Shot("level_failed");
  // The reason over the lose scene's bruised sky.
  EXPECT_GT(Bright(100, 350, 920, 400, 180), 300) << "no reason";
  const uint8_t* sky = &app->pixels[(size_t(kHeight - 1 - 150) * kWidth + 150) * 4];
  EXPECT_GT(sky[0] + sky[2], 2 * sky[1]) << "no sky of the lose scene";

  // The last objective's grey takes the click; the restart's grey lets it through.
  LevelFailed* failed = Current<LevelFailed>();
  Click(failed->lastObjectiveButton);
  Run(5);
  EXPECT_EQ(failed->nextSection, nullptr);
  Click(failed->restartButton);
  ASSERT_TRUE(RunUntilSection("FE_LOADING"));
  auto* battle = dynamic_cast<Level*>(Current<LoadingScreen>()->nextSection);
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(battle->levelNumber, 2u);
}
