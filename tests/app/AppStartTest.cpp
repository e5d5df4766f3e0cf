// The whole start path of the game, driven by the automation variables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/GameRun.h"

using namespace GameRun;

// The window is 1280 x 720: the 1024 x 600 layout is drawn 1.2 times its size from x = 25.
TEST(AppStart, ThreeSplashesThenTheMainMenuWithCursorMusicAndProgressFile) {
  const std::string dir = testing::TempDir() + "gw_app_start";
  std::system(("rm -rf '" + dir + "/home'").c_str());
  int rc = -1;
  // A click and Escape during the first splash change nothing. On the main menu the
  // pointer rests over the backdrop; then Quit (layout 512, 490) is clicked. The last shot
  // is never taken: the click ends the game.
  const std::string out = RunScripted(dir,
                                      "3 move 300 200\n"
                                      "10 down 640 360\n12 up 640 360\n14 key escape down\n15 key escape up\n"
                                      "60 shot " +
                                          dir +
                                          "/maker.png\n"
                                          "700 move 200 200\n"
                                          "720 shot " +
                                          dir +
                                          "/menu.png\n"
                                          "730 down 639 588\n732 up 639 588\n"
                                          "790 shot " +
                                          dir +
                                          "/after.png\n"
                                          "800 quit\n",
                                      rc);
  ASSERT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("section: FE_TALLOW_SPLASH\nsection: HALVANE_SPLASH\nsection: FE_TALLOW_SPLASH\n"
                     "section: FE_FRONTEND\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("message box"), std::string::npos) << out;

  // The maker's splash: its warm dark backdrop everywhere but its picture, no cursor.
  const Picture maker(dir + "/maker.png");
  ASSERT_FALSE(maker.px.empty()) << out;
  EXPECT_NEAR(maker.At(100, 100)[0], 31, 3);
  EXPECT_NEAR(maker.At(100, 100)[1], 20, 3);
  EXPECT_NEAR(maker.At(100, 100)[2], 13, 3);
  EXPECT_EQ(maker.Bright(300, 200, 330, 240), 0) << "the cursor shows on a splash";

  // The main menu: the cursor's white arrow below and right of the pointer and nothing
  // above or left of it; the Quit label lit on its button.
  const Picture menu(dir + "/menu.png");
  ASSERT_FALSE(menu.px.empty()) << out;
  EXPECT_GT(menu.Bright(200, 200, 230, 240), 40) << "no cursor under the pointer";
  EXPECT_EQ(menu.Bright(170, 170, 199, 240) + menu.Bright(170, 170, 230, 199), 0)
      << "cursor beside the pointer";
  EXPECT_GT(menu.Bright(600, 570, 680, 606, 120), 30) << "no Quit label";
  std::ifstream after(dir + "/after.png");
  EXPECT_FALSE(after.good()) << "Quit did not end the game";

  // The main menu stored the progress file: master volume 1 twice, types 1 and 13 met.
  std::ifstream in(dir + "/home/Documents/Tallowbrook Ltd/app.data", std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), {});
  std::string expected(50, '\0');
  const float one = 1.0f;
  std::memcpy(&expected[0], &one, 4);
  std::memcpy(&expected[4], &one, 4);
  expected[8 + 1] = expected[8 + 13] = 1;
  EXPECT_EQ(data, expected);

  // The menu music played under all of it.
  EXPECT_GT(OutputLevel(dir), 0.01);
}

TEST(AppStart, AStoredProgressFileSetsTheMasterVolumeAtStart) {
  const std::string dir = testing::TempDir() + "gw_app_volume";
  const std::string saves = dir + "/home/Documents/Tallowbrook Ltd";
  std::system(("rm -rf '" + dir + "/home' && mkdir -p '" + saves + "'").c_str());
  // Master volume 0 (twice), then the 42 encountered-type bytes with types 1 and 13 met.
  std::string data(50, '\0');
  data[8 + 1] = data[8 + 13] = 1;
  std::ofstream(saves + "/app.data", std::ios::binary) << data;
  int rc = -1;
  const std::string out = RunScripted(dir, "40 quit\n", rc);
  ASSERT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("section: FE_TALLOW_SPLASH\n"), std::string::npos) << out;
  // The music is started under master volume 0: the device plays silence.
  const double level = OutputLevel(dir);
  EXPECT_GE(level, 0.0) << "no sound output at all";
  EXPECT_LT(level, 1e-4);
  // Reading it leaves the file as it was.
  std::ifstream in(saves + "/app.data", std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), data);
}

// From the main menu into the options and the credits and back. Layout points to window
// pixels: x = 25 + 1.2 x, y = 1.2 y. Options (512, 340), the credits (512, 440), the
// options' music button (679, 250) and both screens' back arrow (100, 520).
TEST(AppStart, TheOptionsAndTheCreditsAndBackToTheMainMenu) {
  const std::string dir = testing::TempDir() + "gw_app_screens";
  std::system(("rm -rf '" + dir + "/home'").c_str());
  int rc = -1;
  const std::string out = RunScripted(dir,
                                      "730 down 639 408\n732 up 639 408\n"
                                      "830 shot " +
                                          dir +
                                          "/options.png\n"
                                          "840 down 840 300\n842 up 840 300\n"
                                          "860 shot " +
                                          dir +
                                          "/options_off.png\n"
                                          "880 down 145 624\n882 up 145 624\n"
                                          "970 down 639 528\n972 up 639 528\n"
                                          "1100 shot " +
                                          dir +
                                          "/credits.png\n"
                                          "1110 key escape down\n1111 key escape up\n"
                                          "1200 quit\n",
                                      rc);
  ASSERT_EQ(rc, 0) << out;
  EXPECT_NE(
      out.find("section: FE_FRONTEND\nsection: LEVEL_COMPLETE\nsection: FE_FRONTEND\nsection: FE_ABOUT\n"
               "section: FE_FRONTEND\n"),
      std::string::npos)
      << out;
  EXPECT_EQ(out.find("message box"), std::string::npos) << out;

  // The music button's label changed from "On" to "Off" under the pointer's press, and
  // the rest of the screen stayed as it was.
  const Picture on(dir + "/options.png"), off(dir + "/options_off.png");
  ASSERT_FALSE(on.px.empty()) << out;
  ASSERT_FALSE(off.px.empty()) << out;
  EXPECT_GT(on.Bright(780, 285, 860, 315, 150), 20) << "no music label";
  EXPECT_GT(off.Bright(780, 285, 860, 315, 150), 20) << "no music label after the press";
  int changed = 0;
  for (int y = 285; y < 315; ++y)
    for (int x = 780; x < 830; ++x) changed += std::memcmp(on.At(x, y), off.At(x, y), 3) != 0;
  EXPECT_GT(changed, 20) << "the music label did not change";
  EXPECT_EQ(std::memcmp(on.At(640, 180), off.At(640, 180), 3), 0) << "the title changed";

  // The credits: the dusk sky of the 3D scene at the top left, the scrolling lines in
  // the middle column and the back arrow.
  const Picture credits(dir + "/credits.png");
  ASSERT_FALSE(credits.px.empty()) << out;
  const unsigned char* sky = credits.At(200, 200);
  EXPECT_GT(sky[2], sky[0] + 10) << "no dusk sky behind the credits";
  EXPECT_LT(sky[0], 60);
  EXPECT_GT(credits.Bright(330, 0, 950, 720, 180), 200) << "no credits text";
  EXPECT_GT(credits.Bright(115, 600, 175, 650, 180), 100) << "no back arrow";

  // The main menu that the options' back button made stored master volume 0.
  std::ifstream in(dir + "/home/Documents/Tallowbrook Ltd/app.data", std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), {});
  ASSERT_EQ(data.size(), 50u);
  float volume = -1.0f;
  std::memcpy(&volume, data.data(), 4);
  EXPECT_EQ(volume, 0.0f);
}

// From the main menu into the guide menu (the guides button at layout (512, 390)) and back
// by its arrow (100, 520); the guide menu's fades take a second each.
TEST(AppStart, TheGuideMenuAndBackToTheMainMenu) {
  const std::string dir = testing::TempDir() + "gw_app_guides";
  std::system(("rm -rf '" + dir + "/home'").c_str());
  int rc = -1;
  const std::string out = RunScripted(dir,
                                      "730 down 639 468\n732 up 639 468\n"
                                      "870 shot " +
                                          dir +
                                          "/guides.png\n"
                                          "880 down 145 624\n882 up 145 624\n"
                                          "1010 quit\n",
                                      rc);
  ASSERT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("section: FE_FRONTEND\nsection: FE_GAME_GUIDE\nsection: FE_FRONTEND\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("message box"), std::string::npos) << out;
  // The heading in the title font and the back arrow are lit, and so are the labels of
  // the guide buttons below the heading (above the resting pointer): a veiled label stays
  // below 150 in every channel.
  const Picture guides(dir + "/guides.png");
  ASSERT_FALSE(guides.px.empty()) << out;
  EXPECT_GT(guides.Bright(480, 130, 800, 180, 180), 100) << "no heading";
  EXPECT_GT(guides.Bright(115, 600, 175, 650, 180), 100) << "no back arrow";
  for (int i = 0; i < 4; ++i) {
    const int y = static_cast<int>(1.2 * (200 + 55 * i));
    EXPECT_GT(guides.Bright(450, y - 15, 830, y + 15, 150), 60) << "guide button " << i << " is veiled";
  }
}

// From the main menu into each of the six guides in turn, one step to its next entry, and
// back by Escape to the guide menu; last the guide menu's arrow back to the main menu. The
// guide menu's buttons are at layout (512, 200 + 55 n); a guide's right arrow at
// (830, 500). The pictures of each guide's first two entries go to the build folder
// (guide_shots/).
TEST(AppStart, EachGuideFromTheMainMenuAndBack) {
  const std::string dir = std::string(GW_TEST_BINARY_DIR) + "/guide_shots";
  std::system(("rm -rf '" + dir + "/home'").c_str());
  const char* const guides[] = {"field_manual", "unit_guide", "weapon_guide",
                                "armour_guide", "equipment_guide", "grimoire"};
  std::string script = "730 down 639 468\n732 up 639 468\n";
  int frame = 880;
  for (int i = 0; i < 6; ++i) {
    const int y = static_cast<int>(1.2 * (200 + 55 * i));
    const std::string at = " 639 " + std::to_string(y) + "\n";
    script += std::to_string(frame) + " down" + at + std::to_string(frame + 2) + " up" + at;
    script += std::to_string(frame + 110) + " shot " + dir + "/" + guides[i] + ".png\n";
    script += std::to_string(frame + 115) + " down 1021 600\n" + std::to_string(frame + 117) + " up 1021 600\n";
    script += std::to_string(frame + 130) + " shot " + dir + "/" + guides[i] + "_next.png\n";
    script += std::to_string(frame + 140) + " key escape down\n" + std::to_string(frame + 141) + " key escape up\n";
    frame += 260;
  }
  script += std::to_string(frame) + " down 145 624\n" + std::to_string(frame + 2) + " up 145 624\n";
  script += std::to_string(frame + 150) + " quit\n";
  int rc = -1;
  const std::string out = RunScripted(dir, script, rc);
  ASSERT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("section: FE_FRONTEND\nsection: FE_GAME_GUIDE\nsection: FE_FIELD_MANUAL\n"
                     "section: FE_GAME_GUIDE\nsection: FE_UNIT_GUIDE\nsection: FE_GAME_GUIDE\n"
                     "section: FE_WEAPON_GUIDE\nsection: FE_GAME_GUIDE\nsection: FE_ARMOUR_GUIDE\n"
                     "section: FE_GAME_GUIDE\nsection: FE_EQUIPMENT_GUIDE\nsection: FE_GAME_GUIDE\n"
                     "section: FE_MAGIC_GUIDE\nsection: FE_GAME_GUIDE\nsection: FE_FRONTEND\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("message box"), std::string::npos) << out;
  for (const char* guide : guides) {
    SCOPED_TRACE(guide);
    const Picture first(dir + "/" + guide + ".png"), next(dir + "/" + guide + "_next.png");
    ASSERT_FALSE(first.px.empty()) << out;
    ASSERT_FALSE(next.px.empty()) << out;
    // The guide's title in the title font above the page, the entry's text beside its
    // picture.
    EXPECT_GT(first.Bright(169, 209, 1081, 271, 180), 150) << "no title";
    EXPECT_GT(first.Bright(517, 294, 1093, 546, 180), 150) << "no entry text";
    // The picture's tile, framed and coloured, where the atlas cell shows.
    int coloured = 0;
    for (int y = 300; y < 560; y += 4)
      for (int x = 215; x < 480; x += 4) coloured += first.At(x, y)[0] != first.At(x, y)[2];
    EXPECT_GT(coloured, 500) << "no picture";
    // The right arrow showed the next entry: its text and picture differ.
    int changed = 0;
    for (int y = 294; y < 546; y += 2)
      for (int x = 211; x < 1093; x += 2) changed += std::memcmp(first.At(x, y), next.At(x, y), 3) != 0;
    EXPECT_GT(changed, 1000) << "the next entry looks the same";
  }
}

// A new campaign from the main menu at normal difficulty, through both pages of the intro
// and the loading screen's tick, into level 2 and its start dialog; then a click on a
// squad member selects it, a first click on a tile shows the route with its costs and a
// second walks the unit there. Layout points are drawn 1.2 times their size from
// x = 25.6; the pictures go to the build folder (battle_shots/).
TEST(AppStart, ANewCampaignReachesItsFirstBattleWhereASquadMemberWalks) {
  const std::string dir = std::string(GW_TEST_BINARY_DIR) + "/battle_shots";
  std::system(("rm -rf '" + dir + "/home'").c_str());
  const auto click = [](int frame, int lx, int ly) { return Click(frame, lx, ly); };
  std::string script = click(700, 510, 190);  // new campaign
  script += click(850, 510, 304);              // normal
  script += click(1100, 900, 450) + click(1160, 900, 450);  // the intro's two pages
  script += click(1400, 900, 450);                          // the briefing read
  // The start dialog's three lines, each confirmed by the message box's tick.
  script += click(1610, 771, 361) + click(1660, 771, 361) + click(1710, 771, 361);
  script += "1800 shot " + dir + "/before.png\n";
  script += click(1810, 511, 410);  // the squad member with the rifle
  script += click(1840, 600, 380);  // a tile two steps away
  script += "1860 shot " + dir + "/route.png\n";
  script += click(1870, 600, 380);
  script += "2100 shot " + dir + "/after.png\n2101 quit\n";
  int rc = -1;
  const std::string out = RunScripted(dir, script, rc);
  ASSERT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("section: FE_FRONTEND\nsection: FE_LEVELDIFF\nsection: FE_GameIntro\nsection: FE_LOADING\n"
                     "section: LEVEL\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("message box"), std::string::npos) << out;
  const Picture before(dir + "/before.png"), route(dir + "/route.png"), after(dir + "/after.png");
  ASSERT_FALSE(before.px.empty() || route.px.empty() || after.px.empty()) << out;
  // The route's pale blue discs over the two tiles between the unit and its goal, drawn
  // only while the move is planned.
  auto routeBlue = [](const Picture& p) {
    int n = 0;
    for (int y = 384; y < 474; ++y)
      for (int x = 674; x < 794; ++x) {
        const unsigned char* c = p.At(x, y);
        n += c[2] > 150 && c[2] > c[0] + 40;
      }
    return n;
  };
  EXPECT_EQ(routeBlue(before), 0);
  EXPECT_GT(routeBlue(route), 300);
  EXPECT_EQ(routeBlue(after), 0);
  // The battlefield is drawn: the land fills the middle of the picture.
  int land = 0;
  for (int y = 200; y < 450; y += 5)
    for (int x = 600; x < 1100; x += 5) land += before.At(x, y)[0] > 40;
  EXPECT_GT(land, 2000) << "no battlefield";
  // The camera followed the unit on its walk: the picture moved.
  int changed = 0;
  for (int y = 100; y < 560; y += 4)
    for (int x = 400; x < 1200; x += 4) changed += std::memcmp(route.At(x, y), after.At(x, y), 3) != 0;
  EXPECT_GT(changed, 2000) << "nothing moved";
}

// From the main menu into the add-on campaign's menu, on to its difficulty screen, and back
// by Escape to the menu and to the main menu. The main menu's add-on button is at layout
// (512, 290); the add-on menu's new campaign at (512, 465). The pictures of both screens
// go to the build folder (addon_shots/).
TEST(AppStart, TheAddOnCampaignsScreensFromTheMainMenuAndBack) {
  const std::string dir = std::string(GW_TEST_BINARY_DIR) + "/addon_shots";
  std::system(("rm -rf '" + dir + "/home'").c_str());
  int rc = -1;
  const std::string out = RunScripted(dir,
                                      "730 down 639 348\n732 up 639 348\n"
                                      "880 shot " +
                                          dir +
                                          "/addon_menu.png\n"
                                          "890 down 639 558\n892 up 639 558\n"
                                          "1040 shot " +
                                          dir +
                                          "/addon_difficulty.png\n"
                                          "1050 key escape down\n1051 key escape up\n"
                                          "1200 key escape down\n1201 key escape up\n"
                                          "1350 quit\n",
                                      rc);
  ASSERT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("section: FE_FRONTEND\nsection: FE_DLC\nsection: FE_DLCLEVELDIFF\nsection: FE_DLC\n"
                     "section: FE_FRONTEND\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("message box"), std::string::npos) << out;
  const Picture menu(dir + "/addon_menu.png"), difficulty(dir + "/addon_difficulty.png");
  ASSERT_FALSE(menu.px.empty()) << out;
  ASSERT_FALSE(difficulty.px.empty()) << out;
  // The diary's title and its story; the difficulty screen's heading and its two choices.
  EXPECT_GT(menu.Bright(420, 120, 860, 180, 180), 150) << "no title";
  EXPECT_GT(menu.Bright(550, 210, 1100, 480, 180), 300) << "no story";
  EXPECT_GT(difficulty.Bright(400, 200, 880, 260, 180), 150) << "no heading";
  EXPECT_GT(difficulty.Bright(440, 320, 840, 440, 180), 60) << "no choices";
}
