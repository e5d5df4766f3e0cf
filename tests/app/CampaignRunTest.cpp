// The campaign's resume in the whole game, driven by the automation variables: a save the
// team management hub wrote resumes from the main menu through the loading screen on the
// hub, whose continue leads to the next mission's briefing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/app/GameRun.h"

using namespace GameRun;

// Layout points to window pixels: x = 25 + 1.2 x, y = 1.2 y. The main menu's resume
// (512, 240), the loading screen's tick (900, 450), the hub's help (860, 200), continue
// (860, 525) and the question's tick (432, 370).
TEST(CampaignRun, TheResumeButtonResumesOnTheHubWhichGoesOnToTheNextMission) {
  const std::string dir = testing::TempDir() + "gw_campaign_run";
  const std::string folder = dir + "/home/Documents/Tallowbrook Ltd";
  std::system(("rm -rf '" + dir + "/home'; mkdir -p '" + folder + "'").c_str());
  std::ofstream(folder + "/levelStart.data", std::ios::binary) << HubSave(2, "LevelTheBattleOfPuddingLane.json");
  int rc = -1;
  const std::string out = RunScripted(dir,
                                      "730 down 639 288\n732 up 639 288\n"
                                      "820 down 1105 540\n822 up 1105 540\n"
                                      "890 down 1057 240\n892 up 1057 240\n"
                                      "900 shot " +
                                          dir +
                                          "/help.png\n"
                                          "905 down 1057 240\n907 up 1057 240\n"
                                          "910 down 1057 630\n912 up 1057 630\n"
                                          "940 down 543 444\n942 up 543 444\n"
                                          "1010 shot " +
                                          dir +
                                          "/briefing.png\n"
                                          "1020 quit\n",
                                      rc);
  ASSERT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("section: FE_FRONTEND\nsection: FE_LOADING\n"), std::string::npos) << out;
  EXPECT_NE(out.find("section: TEAM_MANAGEMENT\nsection: FE_LOADING\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("message box: Warning"), std::string::npos) << out;

  // The hub's help lines over the right half of the screen.
  const Picture help(dir + "/help.png");
  ASSERT_FALSE(help.px.empty()) << out;
  EXPECT_GT(help.Bright(660, 300, 1130, 600, 180), 500) << "no help lines";
  // The briefing of level 3 under its title (level 3's own files are not part of the
  // sample data: the loading screen then goes back to the main menu).
  const Picture briefing(dir + "/briefing.png");
  ASSERT_FALSE(briefing.px.empty()) << out;
  EXPECT_GT(briefing.Bright(400, 60, 880, 130, 180), 200) << "no title";

  // The hub wrote its level-start save once it had appeared: the hub and level 2.
  std::ifstream in(folder + "/levelStart.data", std::ios::binary);
  const std::string save((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(save.size(), 24u);
  EXPECT_EQ(save.substr(4, 20), SaveString("TEAM_MANAGEMENT"));
}
