// The whole start path of the game, driven by the automation variables.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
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
}  // namespace

TEST(AppStart, SplashWithCursorAtThePointerAndMenuMusic) {
  const std::string dir = testing::TempDir() + "gw_app_start";
  std::remove((dir + "/shot.png").c_str());
  std::system(("mkdir -p '" + dir + "/home'").c_str());
  std::ofstream(dir + "/script.txt") << "3 move 300 200\n20 shot " << dir << "/shot.png\n40 quit\n";
  const std::string audio = dir + "/audio.raw";
  int rc = -1;
  const std::string out = RunGame("HOME='" + dir + "/home' XDG_CONFIG_HOME='" + dir +
                                  "/home/.config' GW_SETTINGS=English,1280x720 GW_HEADLESS=1 GW_TRACE=1 "
                                  "GW_FIXED_STEP_MS=16 GW_SCRIPT='" + dir + "/script.txt' SDL_AUDIODRIVER=disk "
                                  "SDL_DISKAUDIOFILE='" + audio + "' " + GW_GAME_PATH,
                              rc);
  ASSERT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("section: FE_TALLOW_SPLASH\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("message box"), std::string::npos) << out;

  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load((dir + "/shot.png").c_str(), &w, &h, &n, 4);
  ASSERT_TRUE(px) << out;
  auto at = [&](int x, int y) { return px + 4 * (static_cast<size_t>(y) * w + x); };
  // The cursor's top left corner is at the pointer; the splash colour is around it.
  EXPECT_GT(at(305, 210)[0], 200) << "no cursor under the pointer";
  EXPECT_LT(at(290, 190)[0], 60);
  EXPECT_LT(at(640, 500)[0], 60);
  stbi_image_free(px);

  // The save folder was made on this first start.
  EXPECT_EQ(std::system(("test -d '" + dir + "/home/Documents/Tallowbrook Ltd'").c_str()), 0);

  // The menu music played: the mixed output is clearly above silence.
  std::ifstream in(audio, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(bytes.size(), 4096u);
  double sum = 0;
  const size_t count = bytes.size() / sizeof(float);
  const float* samples = reinterpret_cast<const float*>(bytes.data());
  for (size_t i = 0; i < count; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  EXPECT_GT(std::sqrt(sum / static_cast<double>(count)), 0.01);
}
