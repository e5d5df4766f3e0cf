// A whole first turn of the second level through the battle's interface, driven by the
// automation variables, in English and in German: a squad member selected and walked, the
// attack preview on the sentry with the aiming raised once and the shot confirmed, the end
// of the turn asked and confirmed, the enemies' turn sat through up to the squad's next
// turn, and the pause menu's way back to the main menu. The pictures go to the build folder
// (battle_run_<language>/).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "tests/app/GameRun.h"

using namespace GameRun;

namespace {


std::string Shot(int frame, const std::string& dir, const char* name) {
  return std::to_string(frame) + " shot " + dir + "/" + name + ".png\n";
}

// The frames are those of the fixed 16 ms step: the battle plays the same every time.
std::string BattleScript(const std::string& dir) {
  std::string s = Click(700, 510, 190);                     // new campaign
  s += Click(850, 510, 304);                                // normal
  s += Click(1100, 900, 450) + Click(1160, 900, 450);       // the intro's two pages
  s += Click(1400, 900, 450);                               // the briefing read
  s += Click(1610, 771, 361) + Click(1660, 771, 361) + Click(1710, 771, 361);  // the start dialog
  s += Shot(1800, dir, "start");
  s += Click(1810, 510, 213);  // the captain
  s += Shot(1830, dir, "selection");
  s += Click(1840, 579, 325) + Click(1860, 579, 325);  // one tile on, walked
  // The sentry where the camera that followed the walk shows it.
  s += Click(1990, 806, 458, "right");
  s += Shot(2010, dir, "preview");
  s += Click(2020, 530, 430);  // aim more
  s += Shot(2030, dir, "aimed");
  s += Click(2040, 772, 362);  // confirm
  s += Shot(2100, dir, "fired");
  s += Click(2300, 924, 566);  // end turn
  s += Shot(2320, dir, "end_turn");
  s += Click(2330, 772, 362);
  s += Click(2340, 852, 30);  // fast forward through the enemies' turn
  s += Shot(2485, dir, "enemy_banner");
  s += Shot(2690, dir, "second_turn");
  s += Click(2700, 910, 30);  // pause
  s += Shot(2720, dir, "pause_menu");
  s += Click(2730, 512, 420);  // quit level
  s += Shot(2870, dir, "main_menu");
  return s + "2871 quit\n";
}

using Test = std::function<bool(const unsigned char*)>;

int Count(const Picture& p, int x0, int y0, int x1, int y1, const Test& test) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += test(p.At(x, y));
  return n;
}
int Changed(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
  return Count(a, x0, y0, x1, y1, [&](const unsigned char* c) {
    const size_t at = static_cast<size_t>(c - a.px.data());
    return std::memcmp(c, b.px.data() + at, 3) != 0;
  });
}
// Text on the panels' dark plates: white, grey and the warm yellows of names and figures.
const Test kText = [](const unsigned char* c) { return c[0] > 140 && c[1] > 110; };
const Test kBlueFigure = [](const unsigned char* c) { return c[2] > 200 && c[1] > 150 && c[0] < 150; };
const Test kLitGreen = [](const unsigned char* c) { return c[1] > 150 && c[1] > c[0] + 60 && c[1] > c[2] + 60; };
const Test kBannerRed = [](const unsigned char* c) { return c[0] > 180 && c[1] < 110 && c[2] < 110; };

// Window boxes of the interface: the unit panel's name and figures, the preview's hit
// chance and action points, its captions, the confirm tick, the enemies' banner text, the
// turn count, the fast forward button and the pause menu's five rows (layout y 160 + 65 n).
struct Box {
  int x0, y0, x1, y1;
};
constexpr Box kName{160, 583, 443, 617}, kFigures{160, 610, 400, 700}, kHit{309, 437, 463, 480},
    kAP{645, 437, 799, 480}, kCaptions{309, 405, 800, 432}, kTick{928, 415, 977, 454}, kBanner{480, 150, 800, 215},
    kTurn{1144, 612, 1187, 641}, kFastForward{1018, 14, 1075, 58};
Box PauseRow(int n) { return {305, static_cast<int>(1.2 * (140 + 65 * n)), 810, static_cast<int>(1.2 * (180 + 65 * n))}; }
int Count(const Picture& p, const Box& b, const Test& test) { return Count(p, b.x0, b.y0, b.x1, b.y1, test); }
int Changed(const Picture& a, const Picture& b, const Box& box) { return Changed(a, b, box.x0, box.y0, box.x1, box.y1); }

}  // namespace

TEST(BattleRun, AFirstTurnOfTheSecondLevelInTheInterfaceAndBackToTheMainMenu) {
  const struct {
    const char* language;
    const char* folder;
  } runs[] = {{"English", "battle_run_english"}, {"Deutsch", "battle_run_german"}};
  std::string pauseDirs[2];
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(runs[i].language);
    const std::string dir = std::string(GW_TEST_BINARY_DIR) + "/" + runs[i].folder;
    pauseDirs[i] = dir;
    std::system(("rm -rf '" + dir + "/home'").c_str());
    int rc = -1;
    const std::string out = RunScripted(dir, BattleScript(dir), rc, std::string(runs[i].language) + ",1280x720");
    ASSERT_EQ(rc, 0) << out;
    // Into the battle and, by the pause menu, out of it to the main menu.
    EXPECT_NE(out.find("section: FE_FRONTEND\nsection: FE_LEVELDIFF\nsection: FE_GameIntro\nsection: FE_LOADING\n"
                       "section: LEVEL\nsection: FE_FRONTEND\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("message box"), std::string::npos) << out;
    const Picture start(dir + "/start.png"), selection(dir + "/selection.png"), preview(dir + "/preview.png"),
        aimed(dir + "/aimed.png"), fired(dir + "/fired.png"), endTurn(dir + "/end_turn.png"),
        banner(dir + "/enemy_banner.png"), second(dir + "/second_turn.png"), pause(dir + "/pause_menu.png"),
        menu(dir + "/main_menu.png");
    for (const Picture* p : {&start, &selection, &preview, &aimed, &fired, &endTurn, &banner, &second, &pause, &menu})
      ASSERT_FALSE(p->px.empty()) << out;

    // The selection: the captain's name and figures in the unit panel, where the start
    // showed another unit's.
    EXPECT_GT(Count(selection, kName, kText), 200) << "no name";
    EXPECT_GT(Count(selection, kFigures, kText), 250) << "no figures";
    EXPECT_GT(Changed(start, selection, kName), 300) << "the selection did not change the panel";

    // The preview on the sentry: the hit chance and the cost in blue, the captions, the
    // confirm tick; a raised aim changes both figures; the confirmed shot closes it.
    EXPECT_GT(Count(preview, kHit, kBlueFigure), 150) << "no hit chance";
    EXPECT_GT(Count(preview, kAP, kBlueFigure), 60) << "no action points";
    EXPECT_GT(Count(preview, kCaptions, kText), 50) << "no captions";
    EXPECT_GT(Count(preview, kTick, kLitGreen), 100) << "no confirm button";
    EXPECT_GT(Changed(preview, aimed, kHit), 200) << "the aim did not change the hit chance";
    EXPECT_GT(Changed(preview, aimed, kAP), 200) << "the aim did not change the cost";
    EXPECT_EQ(Count(fired, kTick, kLitGreen), 0) << "the attack was not made";

    // The end of the turn asked in the message box, the enemies' banner in its red.
    EXPECT_GT(Count(endTurn, kTick, kLitGreen), 100) << "no end-turn question";
    EXPECT_GT(Count(banner, kBanner, kBannerRed), 200) << "no enemies' banner";
    EXPECT_EQ(Count(selection, kBanner, kBannerRed) + Count(second, kBanner, kBannerRed), 0);

    // Fast forward lit for the enemies' turn and still on.
    EXPECT_EQ(Count(selection, kFastForward, kLitGreen), 0);
    EXPECT_GT(Count(second, kFastForward, kLitGreen), 30) << "fast forward is not on";

    // The squad's next turn: the count moved on from the first turn's 0 to 1, a glyph of
    // well under the 0's ink (a 2 has about as much).
    const int zero = Count(selection, kTurn, kText), one = Count(second, kTurn, kText);
    EXPECT_GT(zero, 35);
    EXPECT_GT(one, 10);
    EXPECT_LT(5 * one, 3 * zero) << "the turn count does not show 1";

    // The pause menu's five choices, and the main menu after the last of them.
    for (int row = 0; row < 5; ++row) EXPECT_GT(Count(pause, PauseRow(row), kText), 60) << "row " << row;
    EXPECT_GT(menu.Bright(600, 570, 680, 606, 120), 30) << "no main menu";
  }
  // The German run shows its own words: the pause menu's rows differ from the English.
  const Picture english(pauseDirs[0] + "/pause_menu.png"), german(pauseDirs[1] + "/pause_menu.png");
  ASSERT_FALSE(english.px.empty() || german.px.empty());
  for (int row = 0; row < 5; ++row) EXPECT_GT(Changed(english, german, PauseRow(row)), 100) << "row " << row;
}
