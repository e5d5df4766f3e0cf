// The game itself on the X server: a display mode of another shape than the layout shows
// the picture letterboxed between black bars; a context that cannot be made ends the
// program with its "Error" box and a failure exit code.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

struct GameRun {
  int exitCode = -1;
  std::string output;
};

GameRun RunGame(const std::string& environment) {
  GameRun run;
  const std::string command = environment + " GW_HEADLESS=1 " + GW_GAME_PATH + " 2>&1";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return run;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) run.output += buf;
  const int status = pclose(p);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace

TEST(GameWindow, WideModeShowsTheClearColourBetweenBlackBars) {
  const std::string dir = testing::TempDir();
  const std::string shot = dir + "game_letterbox.png";
  const std::string script = dir + "game_letterbox.txt";
  std::remove(shot.c_str());
  std::ofstream(script) << "5 shot " << shot << "\n6 quit\n";
  const GameRun run = RunGame("GW_SETTINGS=English,1280x720 GW_FIXED_STEP_MS=16 GW_SCRIPT=" + script);
  ASSERT_EQ(run.exitCode, 0) << run.output;

  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 4);
  ASSERT_TRUE(px) << "no shot at " << shot << "; the game said: " << run.output;
  ASSERT_EQ(w, 1280);
  ASSERT_EQ(h, 720);
  auto at = [&](int x, int y) { return px + 4 * (static_cast<size_t>(y) * w + x); };
  // 1228 x 720 pixels of picture from x = 25; the bars either side are black.
  for (int x : {0, 24, 1254, 1279}) {
    EXPECT_EQ(at(x, 360)[0], 0) << x;
    EXPECT_EQ(at(x, 360)[1], 0) << x;
    EXPECT_EQ(at(x, 360)[2], 0) << x;
  }
  for (int x : {25, 640, 1252}) {
    const unsigned char* p = at(x, 360);
    EXPECT_GT(p[0] + p[1] + p[2], 0) << x;
  }
  stbi_image_free(px);
}

TEST(GameWindow, ContextFailureShowsItsBoxAndExitsWithFailure) {
  const GameRun run = RunGame("GW_SETTINGS=English,1280x720 GW_WINDOW_FAILURE=context");
  EXPECT_NE(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("message box: Error: Can't create gl context."), std::string::npos) << run.output;
}
