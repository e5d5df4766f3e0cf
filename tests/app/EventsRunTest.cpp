// The battle's events in the whole game, driven by the automation variables: a spawner
// that brings its unit out with its spawn message, and a mission's door that shuts and
// opens again with its objectives. The pictures go to the build folder (events_shots/).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/app/GameRun.h"

using namespace GameRun;

namespace {
// Layout points to window pixels at 1280 x 720: x = 25.6 + 1.2 x, y = 1.2 y.
std::string Click(int frame, int lx, int ly) {
  const std::string at =
      " " + std::to_string(static_cast<int>(25.6 + 1.2 * lx)) + " " + std::to_string(static_cast<int>(1.2 * ly)) + "\n";
  return std::to_string(frame) + " down" + at + std::to_string(frame + 2) + " up" + at;
}

std::string Shot(int frame, const std::string& file) { return std::to_string(frame) + " shot " + file + "\n"; }

// The battle bar's end-turn button and the question's tick (layout (924, 566) and (771,
// 361)); the tick also dismisses a line of dialog.
std::string EndTurn(int frame) { return Click(frame, 924, 566) + Click(frame + 20, 771, 361); }
std::string Tick(int frame) { return Click(frame, 771, 361); }
// The top bar's fast forward (layout (850, 30)): the enemies' turns play at the raised speed.
std::string FastForward(int frame) { return Click(frame, 850, 30); }

int Count(const Picture& p, int x0, int y0, int x1, int y1, bool (*match)(const unsigned char*)) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += match(p.At(x, y));
  return n;
}
bool Skin(const unsigned char* c) { return c[0] > 220 && c[1] > 170 && c[1] < 230 && c[2] > 120 && c[2] < 200; }
bool Red(const unsigned char* c) { return c[0] > 180 && c[1] < 80 && c[2] < 80; }

// The message box over the battle: a speaker's portrait (a face, where the end-turn
// question shows its hourglass), its text, and no cancel button (the question has one).
bool ShowsSpokenLine(const Picture& p) {
  return Count(p, 295, 415, 405, 525, Skin) > 600 && p.Bright(430, 445, 900, 495, 180) > 100 &&
         Count(p, 925, 490, 980, 522, Red) == 0;
}
bool ShowsMessageBox(const Picture& p) { return p.Bright(430, 445, 900, 495, 180) > 0; }
}  // namespace

// A new campaign into level 2, whose officer's spawner is on from the start and brings him
// out when its counter has run through its interval: at the end of the squad's third turn,
// with the captain's line about him in the message box.
TEST(EventsRun, LevelTwosOfficerComesOutOfHisSpawnerWithHisSpawnMessage) {
  const std::string dir = std::string(GW_TEST_BINARY_DIR) + "/events_shots";
  std::system(("rm -rf '" + dir + "/home'").c_str());
  std::string script = Click(700, 510, 190);                  // new campaign
  script += Click(850, 510, 304);                             // normal
  script += Click(1100, 900, 450) + Click(1160, 900, 450);    // the intro's two pages
  script += Click(1400, 900, 450);                            // the briefing read
  script += Tick(1610) + Tick(1660) + Tick(1710);             // the start dialog's three lines
  script += FastForward(1800);
  // The enemies' turns end before frames 2250 and 2650.
  script += EndTurn(1810) + EndTurn(2350);
  script += Shot(2840, dir + "/Level2BeforeSpawn.png");
  script += EndTurn(2850);
  script += Shot(2950, dir + "/Level2SpawnMessage.png") + "2951 quit\n";
  int rc = -1;
  const std::string out = RunScripted(dir, script, rc);
  ASSERT_EQ(rc, 0) << out;
  ASSERT_NE(out.find("section: FE_GameIntro\nsection: FE_LOADING\nsection: LEVEL\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("message box"), std::string::npos) << out;
  const Picture before(dir + "/Level2BeforeSpawn.png"), message(dir + "/Level2SpawnMessage.png");
  ASSERT_FALSE(before.px.empty() || message.px.empty()) << out;
  EXPECT_FALSE(ShowsMessageBox(before)) << "a message before the officer's turn";
  EXPECT_TRUE(ShowsSpokenLine(message)) << "no spawn message after the third turn";
}
