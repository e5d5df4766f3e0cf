// The battle's events in the whole game, driven by the automation variables: spawners
// that bring their units out (with a spawn message, or when a squad member comes near
// their trigger), an objective's guest, and a mission's door that shuts and opens again
// with its objectives. The pictures go to the build folder (events_shots/).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/app/GameRun.h"
#include "tests/app/HubSave.h"

using namespace GameRun;

namespace {
// A squad member's walk: the first click on a tile shows the route, the second sets out.
std::string WalkTo(int frame, int x, int y) { return ClickAt(frame, x, y) + ClickAt(frame + 30, x, y); }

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
// Pixels of [x0, x1) x [y0, y1) that differ clearly between two pictures.
int Changed(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const unsigned char *p = a.At(x, y), *q = b.At(x, y);
      n += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60;
    }
  return n;
}
bool Skin(const unsigned char* c) { return c[0] > 220 && c[1] > 170 && c[1] < 230 && c[2] > 120 && c[2] < 200; }
bool Red(const unsigned char* c) { return c[0] > 180 && c[1] < 80 && c[2] < 80; }
bool DoorBrown(const unsigned char* c) {
  return c[0] > 90 && c[0] < 170 && c[1] > 50 && c[1] < 120 && c[2] < 70 && c[0] > c[1] + 20;
}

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

// From the hub after level 5 into level 6, whose officer's spawner brings him out with
// his spawn message as the first turn ends. The captain walks east in two turns to the
// chapel yard (objective 1), where the cultist doctor comes in, speaks and goes; the door
// of the crypt shuts as objective 2 begins, with the camera on it. Zozo Rorud walks into
// the trenches' heart and holds it for two turns; the door opens again as the objective is
// done and the sapper says so. With the captain standing still, each squad turn starts
// with the same view, in whose top left corner the door stands: shut at turn 3, open at
// turn 4. Then the captain steps towards the zombies' trigger. The battle's camera is centred on the unit that acts, at window pixel (637, 360);
// a tile one column east lies about 62 pixels right of it, one row south about 46 below.
TEST(EventsRun, LevelSixsDoorShutsAndOpensWithItsObjectiveAndItsSpawnersBringTheirUnitsOut) {
  const std::string dir = std::string(GW_TEST_BINARY_DIR) + "/events_shots";
  HubSave::Campaign afterFive;
  afterFive.levelId = 5;
  afterFive.levelFile = "LevelTheManyVoices.json";
  HubSave::WriteHubSave(dir, afterFive);
  // The main menu's resume, the loading screen's tick, the hub's continue, its question's
  // tick and the briefing read; the start dialog's two lines.
  std::string script = Click(730, 512, 240) + Click(820, 900, 450) + Click(910, 860, 525) + Click(940, 432, 370) +
                       Click(1020, 900, 450);
  script += Tick(1110) + Tick(1160) + FastForward(1200);
  script += Shot(1205, dir + "/Level6DoorOpen.png");
  // Turn 1: the captain from (1, 3) seven steps to the trenches' heart.
  script += WalkTo(1210, 1038, 508) + EndTurn(1560);
  script += Shot(1615, dir + "/Level6OfficerMessage.png") + Tick(1620);  // the cultist officer's spawn message
  // Turn 2: on to (12, 6); the first click there turns the camera to him; then the yard.
  script += WalkTo(1800, 937, 360) + ClickAt(2000, 1010, 405) + WalkTo(2060, 700, 405);
  script += Shot(2200, dir + "/Level6GuestSpeaks.png") + Tick(2210) + Tick(2260);
  script += Shot(2390, dir + "/Level6DoorShuts.png");
  // Zozo Rorud, below the sapper the camera went back to, walks into the heart.
  script += ClickAt(2600, 637, 400) + WalkTo(2650, 1000, 360) + EndTurn(2900) + EndTurn(3050);
  script += Shot(3280, dir + "/Level6DoorShut.png") + EndTurn(3300);
  script += Shot(3495, dir + "/Level6DoorOpensLine.png") + Tick(3500);
  script += Shot(3600, dir + "/Level6DoorOpenAgain.png");
  // Turn 4: the captain one step north-west, within three tiles of the zombies' trigger;
  // as the turn ends their spawner is switched on and brings the first out in the
  // north-east, at once.
  script += WalkTo(3620, 579, 318) + Shot(3780, dir + "/Level6BeforeZombie.png") + EndTurn(3800);
  script += Shot(3826, dir + "/Level6ZombieRises.png") + "3827 quit\n";
  int rc = -1;
  const std::string out = RunScripted(dir, script, rc);
  ASSERT_EQ(rc, 0) << out;
  ASSERT_NE(out.find("section: FE_LOADING\nsection: TEAM_MANAGEMENT\nsection: FE_LOADING\nsection: LEVEL\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("message box"), std::string::npos) << out;
  const Picture guest(dir + "/Level6GuestSpeaks.png"), shuts(dir + "/Level6DoorShuts.png"),
      shut(dir + "/Level6DoorShut.png"), line(dir + "/Level6DoorOpensLine.png"), open(dir + "/Level6DoorOpenAgain.png"),
      officer(dir + "/Level6OfficerMessage.png"), before(dir + "/Level6BeforeZombie.png"),
      zombie(dir + "/Level6ZombieRises.png");
  for (const Picture* p : {&guest, &shuts, &shut, &line, &open, &officer, &before, &zombie})
    ASSERT_FALSE(p->px.empty()) << out;
  EXPECT_TRUE(ShowsSpokenLine(officer)) << "no spawn message as the cultist officer comes out";
  EXPECT_TRUE(ShowsSpokenLine(guest)) << "the guest of objective 1 does not speak";
  // The set piece's camera on the door in the middle of the picture, its leaf down over
  // the doorway and nothing of the dark doorway showing below the lintel.
  EXPECT_GT(Count(shuts, 600, 380, 680, 430, DoorBrown), 800) << "the door is not shut on the camera";
  EXPECT_LT(Count(shuts, 600, 340, 680, 380, DoorBrown), 100) << "the door is not shut on the camera";
  EXPECT_TRUE(ShowsSpokenLine(line)) << "no line as objective 2 is done";
  // The leaf: low over the doorway when shut, raised above the lintel when open.
  EXPECT_GT(Count(shut, 140, 70, 240, 120, DoorBrown), 1000);
  EXPECT_LT(Count(shut, 140, 0, 240, 50, DoorBrown), 100);
  EXPECT_LT(Count(open, 140, 70, 240, 120, DoorBrown), 100);
  EXPECT_GT(Count(open, 140, 0, 240, 50, DoorBrown), 1000);
  // The same view before and after the turn's end: a zombie on the spawner's tile, and the
  // open ground in front of the captain unchanged.
  EXPECT_GT(Changed(before, zombie, 770, 140, 830, 215), 300) << "no zombie came out";
  EXPECT_LT(Changed(before, zombie, 400, 440, 600, 540), 50);
}
