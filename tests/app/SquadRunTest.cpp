// The squad screens in the whole game, driven by the automation variables: a hub save with
// two squad members, experience and money resumes from the main menu; from the hub the
// level-up screen buys a rifle point, the quartermaster sells the captain a rifle, the trade
// hands it to the sapper, the recruiting sergeant hires a recruit (and opens the shop for
// him), and the hub's continue leads to the next mission's loading screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/app/GameRun.h"
#include "tests/app/HubSave.h"

using namespace GameRun;

namespace {

HubSave::Campaign Squad() {
  HubSave::Campaign c;
  c.experience = 2000;
  c.money = 1000;
  HubSave::Member captain;
  captain.weapons[0] = "Webley Revolver";
  captain.armour[0] = "Steel Helmet";
  captain.equipment[0] = "Small First Aid Kit";
  HubSave::Member sapper;
  sapper.type = 13;
  sapper.name = "Sapper Dezov";
  sapper.maxHP = 28;
  sapper.intel = 55;
  sapper.dex = 58;
  sapper.str = 56;
  sapper.pow = 10;
  const int32_t skills[HubSave::kSkills] = {60, 40, 5, 30, 48, 30, 35, 30, 40, 10, 0, 0};
  std::copy(std::begin(skills), std::end(skills), sapper.skills);
  sapper.weapons[0] = "Carrier Pigeon";
  sapper.armour[0] = "Steel Helmet";
  sapper.equipment[0] = "Gas Mask";
  c.roster = {captain, sapper};
  return c;
}

// The mean of one channel over [x0, x1) x [y0, y1).
double Mean(const Picture& p, int x0, int y0, int x1, int y1, int channel) {
  double sum = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) sum += p.At(x, y)[channel];
  return sum / ((x1 - x0) * (y1 - y0));
}


}  // namespace

// Layout points to window pixels: x = 25.6 + 1.2 x, y = 1.2 y. The hub: recruit (330, 275),
// training (330, 340), quartermaster (330, 405), swap (330, 470), continue (860, 525). The
// level-up screen: rifle (766, 196), plus (840, 490), back (966, 550). The shop and the
// trade: the left member's second weapon (237, 240), the trade's right one (917, 240), the
// shop's first stock slot (747, 160), back (512, 550). The recruit button (766, 495). The
// question's tick (432, 370). Every screen takes input some 70 frames after the click that
// leaves the one before; the pointer is moved off the screens' slots before each picture.
TEST(SquadRun, FromTheHubEachSquadScreenActsAndTheSquadGoesOnToTheNextMission) {
  const std::string dir = testing::TempDir() + "gw_squad_run";
  const std::string folder = HubSave::WriteHubSave(dir, Squad());
  auto shot = [&](int frame, const char* name) {
    return std::to_string(frame - 4) + " move 20 710\n" + std::to_string(frame) + " shot " + dir + "/" +
           name + ".png\n";
  };
  const std::string script =
      ClickAt(730, 639, 288) + ClickAt(820, 1105, 540) + shot(885, "hub") +
      // Training: a rifle point bought, kept by the question's tick.
      ClickAt(890, 421, 408) + ClickAt(980, 944, 235) + ClickAt(990, 1033, 588) + shot(1000, "levelup") +
      ClickAt(1010, 1184, 660) + shot(1020, "levelup_confirm") + ClickAt(1030, 544, 444) +
      // The quartermaster: a rifle into the captain's empty second weapon slot.
      ClickAt(1110, 421, 486) + ClickAt(1190, 310, 288) + ClickAt(1200, 922, 192) + ClickAt(1210, 922, 192, "right") +
      shot(1220, "quartermaster") + ClickAt(1230, 640, 660) +
      // The trade: the captain's second weapon for the sapper's empty second slot.
      ClickAt(1310, 421, 564) + ClickAt(1390, 310, 288) + ClickAt(1400, 1126, 288) +
      ClickAt(1410, 1126, 288, "right") + shot(1420, "trade") + ClickAt(1430, 640, 660) +
      // The recruiting sergeant: the first candidate hired; the shop opens for him.
      ClickAt(1510, 421, 330) + shot(1590, "recruit") + ClickAt(1600, 944, 594) + shot(1680, "recruit_shop") +
      ClickAt(1690, 640, 660) +
      // Continue, and yes: the next mission's loading screen.
      ClickAt(1770, 1057, 630) + ClickAt(1790, 544, 444) + shot(1870, "loading") + "1880 quit\n";
  int rc = -1;
  const std::string out = RunScripted(dir, script, rc);
  ASSERT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("section: FE_FRONTEND\nsection: FE_LOADING\nsection: TEAM_MANAGEMENT\n"
                     "section: LEVEL_UP\nsection: TEAM_MANAGEMENT\n"
                     "section: QUARTERMASTER\nsection: TEAM_MANAGEMENT\n"
                     "section: CHARACTER_TRADE\nsection: TEAM_MANAGEMENT\n"
                     "section: RECRUIT\nsection: QUARTERMASTER\nsection: TEAM_MANAGEMENT\n"
                     "section: FE_LOADING\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("message box: "), std::string::npos) << out;

  // What each picture shows: light pixels where something is drawn.
  struct Drawn {
    const char* shot;
    int x0, y0, x1, y1, level, least;
    const char* what;
  };
  const Drawn drawn[] = {
      {"hub", 300, 318, 540, 342, 150, 40, "the recruiting sergeant's line"},
      {"hub", 300, 396, 540, 420, 150, 40, "the training line"},
      {"hub", 300, 474, 540, 498, 150, 40, "the quartermaster's line"},
      {"hub", 300, 552, 540, 576, 150, 40, "the swap line"},
      {"levelup_confirm", 515, 420, 575, 470, 180, 100, "the question's tick"},
      {"quartermaster", 250, 255, 370, 320, 200, 50, "the rifle bought into the captain's second slot"},
      {"trade", 1066, 255, 1185, 320, 200, 50, "the rifle in the sapper's second slot"},
      {"recruit", 200, 185, 470, 212, 150, 40, "the candidate's name"},
      {"recruit_shop", 94, 255, 212, 320, 200, 50, "the recruit's own weapon"},
      {"loading", 400, 60, 880, 130, 180, 200, "the next mission's title"},
  };
  for (const Drawn& d : drawn) {
    const Picture p(dir + "/" + d.shot + ".png");
    ASSERT_FALSE(p.px.empty()) << d.shot << "\n" << out;
    EXPECT_GT(p.Bright(d.x0, d.y0, d.x1, d.y1, d.level), d.least) << d.shot << ": no " << d.what;
  }
  // The level-up sheet marks the rifle row, not the handgun row above it; the trade left
  // the captain's second slot empty.
  const Picture levelUp(dir + "/levelup.png");
  ASSERT_FALSE(levelUp.px.empty()) << out;
  EXPECT_GT(Mean(levelUp, 750, 222, 1150, 248, 0), Mean(levelUp, 750, 187, 1150, 213, 0) + 20)
      << "rifle not marked";
  const Picture trade(dir + "/trade.png");
  ASSERT_FALSE(trade.px.empty()) << out;
  EXPECT_EQ(trade.Bright(250, 255, 370, 320, 200), 0) << "the captain still has the rifle";

  // The level-start save the hub wrote when it last appeared holds all of it.
  std::ifstream in(folder + "/levelStart.data", std::ios::binary);
  const HubSave::Read save = HubSave::Parse(std::string((std::istreambuf_iterator<char>(in)), {}));
  ASSERT_TRUE(save.complete);
  EXPECT_EQ(save.section, "TEAM_MANAGEMENT");
  EXPECT_EQ(save.levelId, 2u);
  ASSERT_EQ(save.roster.size(), 3u);
  const HubSave::Read::Entry& captain = save.roster[0];
  const HubSave::Read::Entry& sapper = save.roster[1];
  const HubSave::Read::Entry& hired = save.roster[2];
  EXPECT_EQ(captain.name, "Captain Zuve");
  EXPECT_EQ(captain.skillCurrent[4], 49);   // the rifle skill, one point up
  EXPECT_EQ(save.experience, 2000u - 30u);  // what that point cost at 48
  EXPECT_EQ(captain.weapons[1], HubSave::kEmptySlot);
  EXPECT_EQ(sapper.weapons[0], "Carrier Pigeon");
  EXPECT_EQ(sapper.weapons[1], "Lee Enfield");
  EXPECT_NE(hired.name, "");
  EXPECT_NE(hired.name, "NoName");
  EXPECT_EQ(save.money, 1000u - 400u - 150u);  // the rifle and the recruit
}
