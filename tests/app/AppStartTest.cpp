// The whole start path of the game, driven by the automation variables.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {
std::string RunGame(const std::string& command, int& exitCode) {
  std::string output;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return output;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) output += buf;
  const int status = pclose(p);
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}
// Runs the whole game in `dir` (its own home folder) with a script that moves the pointer,
// takes a shot and quits; the mixed sound output goes to dir/audio.raw.
std::string RunScripted(const std::string& dir, int& rc) {
  std::remove((dir + "/shot.png").c_str());
  std::remove((dir + "/audio.raw").c_str());
  std::system(("mkdir -p '" + dir + "/home'").c_str());
  std::ofstream(dir + "/script.txt") << "3 move 300 200\n20 shot " << dir << "/shot.png\n40 quit\n";
  return RunGame("HOME='" + dir + "/home' XDG_CONFIG_HOME='" + dir +
                     "/home/.config' GW_SETTINGS=English,1280x720 GW_HEADLESS=1 GW_TRACE=1 "
                     "GW_FIXED_STEP_MS=16 GW_SCRIPT='" +
                     dir +
                     "/script.txt' SDL_AUDIODRIVER=disk "
                     "SDL_DISKAUDIOFILE='" +
                     dir + "/audio.raw' " + GW_GAME_PATH,
                 rc);
}

// The root mean square of the float samples the disk audio driver wrote; -1 when it wrote
// next to nothing.
double OutputLevel(const std::string& dir) {
  std::ifstream in(dir + "/audio.raw", std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  if (bytes.size() <= 4096u) return -1.0;
  double sum = 0;
  const size_t count = bytes.size() / sizeof(float);
  std::vector<float> samples(count);
  std::memcpy(samples.data(), bytes.data(), count * sizeof(float));
  for (float v : samples) sum += static_cast<double>(v) * v;
  return std::sqrt(sum / static_cast<double>(count));
}

}  // namespace

TEST(AppStart, SplashWithCursorAtThePointerAndMenuMusic) {
  const std::string dir = testing::TempDir() + "gw_app_start";
  std::system(("rm -rf '" + dir + "/home'").c_str());
  int rc = -1;
  const std::string out = RunScripted(dir, rc);
  ASSERT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("section: FE_TALLOW_SPLASH\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("message box"), std::string::npos) << out;

  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load((dir + "/shot.png").c_str(), &w, &h, &n, 4);
  ASSERT_TRUE(px) << out;
  auto at = [&](int x, int y) { return px + 4 * (static_cast<size_t>(y) * w + x); };
  // The arrow's white body lies below and right of the pointer (its tip); above and left
  // of the tip there is only the splash colour.
  auto bright = [&](int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) count += at(x, y)[0] > 200 && at(x, y)[1] > 200 && at(x, y)[2] > 200;
    return count;
  };
  EXPECT_GT(bright(300, 200, 330, 240), 40) << "no cursor under the pointer";
  EXPECT_EQ(bright(270, 170, 299, 240) + bright(270, 170, 330, 199), 0) << "cursor beside the pointer";
  EXPECT_LT(at(640, 500)[0], 60);
  stbi_image_free(px);

  // The save folder was made on this first start. The progress file is written when the
  // main menu is made, which a run that ends on the maker's splash never reaches.
  const std::string saves = dir + "/home/Documents/Tallowbrook Ltd";
  EXPECT_EQ(std::system(("test -d '" + saves + "'").c_str()), 0);
  EXPECT_NE(std::system(("test -e '" + saves + "/app.data'").c_str()), 0);

  // The menu music played: the mixed output is clearly above silence.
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
  const std::string out = RunScripted(dir, rc);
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
