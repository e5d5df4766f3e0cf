// A battle left in its second turn and resumed in the whole game, driven by the automation
// variables: the first run starts a campaign, walks a squad member, ends the turn, sits
// through the enemies' turn (whose end writes the last-turn save) and quits from the pause
// menu; a second run in the same home folder resumes from the main menu through the
// loading screen and stands in the same turn with every unit where it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/app/GameRun.h"

using namespace GameRun;

namespace {
// Pixels of [x0, x1) x [y0, y1) whose colour differs by more than a little.
int Differing(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      for (int c = 0; c < 3; ++c)
        if (std::abs(a.At(x, y)[c] - b.At(x, y)[c]) > 24) {
          ++count;
          break;
        }
  return count;
}
}  // namespace

// Layout points: the main menu's new campaign (510, 190) and resume (512, 240), normal
// (510, 304), the intro's and the loading screen's tick (900, 450), the message box's tick
// (771, 361), the turn count (950, 522: a click on it is one on end turn), fast forward
// (852, 30), pause (910, 30) and its quit to the main menu (512, 420).
TEST(BattleResumeRun, ABattleQuitInItsSecondTurnResumesThereWithTheUnitsWhereTheyWere) {
  const std::string dir = testing::TempDir() + "gw_battle_resume_run";
  const std::string folder = dir + "/home/Documents/Tallowbrook Ltd";
  std::system(("rm -rf '" + dir + "/home'").c_str());

  // The first run: into level 2 as a new campaign does it, a squad member two tiles on.
  std::string script = Click(700, 510, 190) + Click(850, 510, 304);
  script += Click(1100, 900, 450) + Click(1160, 900, 450) + Click(1400, 900, 450);
  script += Click(1610, 771, 361) + Click(1660, 771, 361) + Click(1710, 771, 361);
  script += "1800 shot " + dir + "/first_turn.png\n";
  script += Click(1810, 511, 410) + Click(1840, 600, 380) + Click(1870, 600, 380);
  // The walk draws an enemy's reaction shot; once both are over, end turn and confirm, and
  // the enemies' turn at the fast speed.
  script += Click(2200, 950, 522) + Click(2230, 771, 361) + Click(2240, 852, 30) + "2250 move 1000 650\n";
  // The squad's second turn: the picture with the camera on the rifleman (picked on the
  // battlefield), then quit through the pause menu.
  script += ClickAt(2700, 638, 440) + "2710 move 1000 650\n";
  script += "2850 shot " + dir + "/second_turn.png\n";
  script += Click(2860, 910, 30) + Click(2890, 512, 420) + "3040 quit\n";
  int rc = -1;
  std::string out = RunScripted(dir, script, rc);
  ASSERT_EQ(rc, 0) << out;
  EXPECT_NE(
      out.find("section: FE_FRONTEND\nsection: FE_LEVELDIFF\nsection: FE_GameIntro\nsection: FE_LOADING\n"
               "section: LEVEL\nsection: FE_FRONTEND\n"),
      std::string::npos)
      << out;
  EXPECT_EQ(out.find("message box"), std::string::npos) << out;
  {
    std::ifstream in(folder + "/lastTurn.data", std::ios::binary);
    const std::string save((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(save.size(), 14u) << "the turn's start wrote no save";
    EXPECT_EQ(save.substr(4, 10), std::string("\6\0\0\0LEVEL\0", 10));
  }
  // Read now: the next run clears the folder's pictures.
  const Picture firstTurn(dir + "/first_turn.png"), secondTurn(dir + "/second_turn.png");
  ASSERT_FALSE(firstTurn.px.empty() || secondTurn.px.empty()) << out;

  // The second run: the main menu's resume, the loading screen, the battle; the same unit
  // picked on the battlefield where it stands in this camera.
  out = RunScripted(dir,
                    ClickAt(730, 639, 288) + Click(820, 900, 450) + ClickAt(950, 638, 345) +
                        "960 move 1000 650\n1090 shot " + dir + "/resumed.png\n1100 quit\n",
                    rc);
  ASSERT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("section: FE_FRONTEND\nsection: FE_LOADING\nsection: LEVEL\n"), std::string::npos)
      << out;
  EXPECT_EQ(out.find("message box"), std::string::npos) << out;
  const Picture resumed(dir + "/resumed.png");
  ASSERT_FALSE(resumed.px.empty()) << out;

  // The turn count: what the second turn showed, not the first's.
  EXPECT_GT(secondTurn.Bright(1144, 612, 1188, 642, 180), 8) << "no turn count";
  EXPECT_GT(Differing(firstTurn, secondTurn, 1144, 612, 1188, 642), 20) << "the count did not change";
  EXPECT_LT(Differing(secondTurn, resumed, 1144, 612, 1188, 642), 5) << "another turn";
  // The battlefield, its units, their labels and the picked unit's panel: the same picture
  // but for the idle animations' phases, the flag waving in the wind and the dust and smoke
  // of the shots (their particles are not in step from one run to the next: on a busy
  // machine some 700 pixels differ). A camera elsewhere would change most of the picture;
  // the walked unit's own spot and its label are looked at below.
  const int flag = Differing(secondTurn, resumed, 460, 400, 540, 530);
  EXPECT_LT(Differing(secondTurn, resumed, 0, 0, 1280, 720) - flag, 1200);
  EXPECT_LT(Differing(secondTurn, resumed, 720, 240, 800, 330), 40) << "the walked unit moved";
  // The walked unit's label (blue figures over a yellow bar) stands at its new tile.
  int label = 0;
  for (int y = 255; y < 290; ++y)
    for (int x = 740; x < 775; ++x) {
      const unsigned char* c = resumed.At(x, y);
      label += (c[2] > 150 && c[2] > c[0] + 40) || (c[0] > 200 && c[1] > 150 && c[2] < 90);
    }
  EXPECT_GT(label, 20) << "no unit where the squad member walked to";
}
