// One run of the whole game through every screen of the front end, from the main menu and
// back to it each time, with a picture of each: the options, the credits, the guide menu
// and its six guides, the add-on campaign's menu and difficulty screen, the resume of a
// campaign saved in the hub, and last a new campaign through its difficulty screen into
// the intro. The screens' own behaviour is tested where each is run on its own; this run
// shows that each is reached from the menu and comes back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/GameRun.h"
#include "tests/app/HubSave.h"

using namespace GameRun;

namespace {
// Builds the script: a click at layout point (lx, ly) is drawn 1.2 times its size from
// x = 25.6 in the 1280 x 720 window.
struct Script {
  std::string text;
  void Click(int frame, int lx, int ly) {
    const std::string at = " " + std::to_string(static_cast<int>(25.6 + 1.2 * lx)) + " " +
                           std::to_string(static_cast<int>(1.2 * ly)) + "\n";
    text += std::to_string(frame) + " down" + at + std::to_string(frame + 2) + " up" + at;
  }
  void Escape(int frame) {
    text += std::to_string(frame) + " key escape down\n" + std::to_string(frame + 1) + " key escape up\n";
  }
  void Shot(int frame, const std::string& file) { text += std::to_string(frame) + " shot " + file + "\n"; }
};

// What shows that a picture is of its screen: enough pixels brighter than `level` in a
// window rectangle (its title, its lines, its buttons).
struct ShownScreen {
  const char* shot;
  int x0, y0, x1, y1, level, atLeast;
  const char* what;
};
}  // namespace

TEST(FrontEndTour, EveryScreenIsReachedFromTheMainMenuAndLeadsBack) {
  const std::string dir = std::string(GW_TEST_BINARY_DIR) + "/front_end_tour";
  // A save in the hub lights the main menu's resume.
  HubSave::WriteHubSave(dir);
  const char* const guides[] = {"field_manual", "unit_guide",      "weapon_guide",
                                "armour_guide", "equipment_guide", "grimoire"};
  // Main menu buttons at layout x 512: new campaign y 190, resume 240, add-on 290, options
  // 340, guides 390, credits 440; the screens' back arrow at (100, 520).
  Script s;
  s.Shot(720, dir + "/main_menu.png");
  s.Click(730, 512, 340);
  s.Shot(830, dir + "/options.png");
  s.Click(840, 100, 520);
  s.Click(930, 512, 440);
  s.Shot(1060, dir + "/credits.png");
  s.Escape(1070);
  s.Click(1160, 512, 390);
  s.Shot(1300, dir + "/guide_menu.png");
  // The guide menu's buttons at layout (512, 200 + 55 n); Escape goes back to it.
  int frame = 1310;
  for (int i = 0; i < 6; ++i, frame += 260) {
    s.Click(frame, 512, 200 + 55 * i);
    s.Shot(frame + 110, dir + "/" + guides[i] + ".png");
    s.Escape(frame + 140);
  }
  s.Click(frame, 100, 520);
  // The add-on menu's new campaign at (512, 465) leads to its difficulty screen.
  frame += 150;
  s.Click(frame, 512, 290);
  s.Shot(frame + 150, dir + "/addon_menu.png");
  s.Click(frame + 160, 512, 465);
  s.Shot(frame + 310, dir + "/addon_difficulty.png");
  s.Escape(frame + 320);
  s.Escape(frame + 470);
  // The resume, through the loading screen (its tick at (900, 450)) onto the hub; the hub's
  // back (160, 525) and its question's tick (432, 370) lead to the main menu.
  frame += 620;
  s.Click(frame, 512, 240);
  s.Shot(frame + 85, dir + "/loading.png");
  s.Click(frame + 90, 900, 450);
  s.Shot(frame + 170, dir + "/hub.png");
  s.Click(frame + 180, 160, 525);
  s.Click(frame + 210, 432, 370);
  // A new campaign: its difficulty screen, normal (510, 304), the intro's first page.
  frame += 320;
  s.Click(frame, 510, 190);
  s.Shot(frame + 150, dir + "/difficulty.png");
  s.Click(frame + 160, 510, 304);
  s.Shot(frame + 400, dir + "/intro.png");
  s.text += std::to_string(frame + 401) + " quit\n";

  int rc = -1;
  const std::string out = RunScripted(dir, s.text, rc);
  ASSERT_EQ(rc, 0) << out;
  EXPECT_EQ(out.find("message box"), std::string::npos) << out;
  const std::string menu = "section: FE_FRONTEND\n";
  std::string sections =
      menu + "section: LEVEL_COMPLETE\n" + menu + "section: FE_ABOUT\n" + menu + "section: FE_GAME_GUIDE\n";
  for (const char* guide :
       {"FIELD_MANUAL", "UNIT_GUIDE", "WEAPON_GUIDE", "ARMOUR_GUIDE", "EQUIPMENT_GUIDE", "MAGIC_GUIDE"})
    sections += "section: FE_" + std::string(guide) + "\nsection: FE_GAME_GUIDE\n";
  sections += menu + "section: FE_DLC\nsection: FE_DLCLEVELDIFF\nsection: FE_DLC\n" + menu +
              "section: FE_LOADING\nsection: TEAM_MANAGEMENT\n" + menu +
              "section: FE_LEVELDIFF\nsection: FE_GameIntro\n";
  EXPECT_NE(out.find(sections), std::string::npos) << out;

  const std::vector<ShownScreen> screens = {
      {"main_menu", 540, 275, 740, 300, 180, 40, "lit resume label"},
      {"options", 780, 285, 860, 315, 150, 20, "the music label"},
      {"credits", 330, 0, 950, 720, 180, 200, "the credits' lines"},
      {"guide_menu", 480, 130, 800, 180, 180, 100, "the guide menu's heading"},
      {"field_manual", 169, 209, 1081, 271, 180, 150, "the guide's title"},
      {"unit_guide", 169, 209, 1081, 271, 180, 150, "the guide's title"},
      {"weapon_guide", 169, 209, 1081, 271, 180, 150, "the guide's title"},
      {"armour_guide", 169, 209, 1081, 271, 180, 150, "the guide's title"},
      {"equipment_guide", 169, 209, 1081, 271, 180, 150, "the guide's title"},
      {"grimoire", 169, 209, 1081, 271, 180, 150, "the guide's title"},
      {"addon_menu", 420, 120, 860, 180, 180, 150, "the diary's title"},
      {"addon_difficulty", 400, 200, 880, 260, 180, 150, "the difficulty heading"},
      {"loading", 400, 60, 880, 130, 180, 200, "the briefing's title"},
      {"hub", 430, 220, 840, 265, 180, 150, "the hub's title"},
      {"difficulty", 400, 170, 880, 215, 180, 150, "the difficulty heading"},
      {"intro", 140, 505, 1050, 575, 180, 300, "the intro's page"},
  };
  for (const ShownScreen& screen : screens) {
    SCOPED_TRACE(screen.shot);
    const Picture picture(dir + "/" + screen.shot + ".png");
    ASSERT_FALSE(picture.px.empty()) << out;
    EXPECT_GE(picture.Bright(screen.x0, screen.y0, screen.x1, screen.y1, screen.level), screen.atLeast)
        << "no " << screen.what;
  }
}
