// The whole game run by the automation variables: a command's output and exit code, a
// scripted run in a folder of its own (its own home, so its own save folder), the
// pictures it takes and the level of the sound it mixed.
#pragma once
#include <stb/stb_image.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace GameRun {
inline std::string RunGame(const std::string& command, int& exitCode) {
  std::string output;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return output;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) output += buf;
  const int status = pclose(p);
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}
// LeakSanitizer's own stop of the world can crash as a process ends (its tracer caught a
// signal before any leak was looked for): a fault of the tool, not of the game, and rare.
inline bool SanitizerToolFailed(const std::string& output) {
  return output.find("Tracer caught signal") != std::string::npos &&
         output.find("LeakSanitizer has encountered a fatal error") != std::string::npos;
}

// Runs the whole game in `dir` (its own home folder) with `script` and the settings dialog
// answered by `settings`; shots go to dir; the mixed sound output goes to dir/audio.raw. A
// run the leak checker's tool failure ended is run again from the home folder as it was
// before it.
inline std::string RunScripted(const std::string& dir, const std::string& script, int& rc,
                               const std::string& settings = "English,1280x720") {
  std::system(("rm -f '" + dir + "'/*.png '" + dir + "/audio.raw'; mkdir -p '" + dir + "/home'").c_str());
  std::ofstream(dir + "/script.txt") << script;
  const std::string before = dir + "/home.before";
  std::system(("rm -rf '" + before + "' && cp -a '" + dir + "/home' '" + before + "'").c_str());
  std::string output;
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (attempt > 0)
      std::system(("rm -rf '" + dir + "/home' && cp -a '" + before + "' '" + dir + "/home'").c_str());
    output = RunGame("HOME='" + dir + "/home' XDG_CONFIG_HOME='" + dir +
                         "/home/.config' GW_SETTINGS='" + settings + "' GW_HEADLESS=1 GW_TRACE=1 "
                         "GW_FIXED_STEP_MS=16 GW_SCRIPT='" +
                         dir +
                         "/script.txt' SDL_AUDIODRIVER=disk "
                         "SDL_DISKAUDIOFILE='" +
                         dir + "/audio.raw' " + GW_GAME_PATH,
                     rc);
    if (!SanitizerToolFailed(output)) break;
  }
  std::system(("rm -rf '" + before + "'").c_str());
  return output;
}

// Script lines for a click at a point of the 1024 x 600 layout (in window pixels at
// 1280 x 720: x = 25.6 + 1.2 lx, y = 1.2 ly), and at a window pixel: down, and up two
// frames later, with the left button unless another is named ("right").
inline std::string ClickAt(int frame, int x, int y, const std::string& button = "") {
  const std::string at = " " + std::to_string(x) + " " + std::to_string(y) + (button.empty() ? "" : " " + button) + "\n";
  return std::to_string(frame) + " down" + at + std::to_string(frame + 2) + " up" + at;
}
inline std::string Click(int frame, int lx, int ly, const std::string& button = "") {
  return ClickAt(frame, static_cast<int>(25.6 + 1.2 * lx), static_cast<int>(1.2 * ly), button);
}

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  explicit Picture(const std::string& file) {
    int n = 0;
    if (unsigned char* p = stbi_load(file.c_str(), &w, &h, &n, 4)) {
      px.assign(p, p + static_cast<size_t>(w) * h * 4);
      stbi_image_free(p);
    }
  }
  const unsigned char* At(int x, int y) const { return px.data() + 4 * (static_cast<size_t>(y) * w + x); }
  // Pixels in [x0, x1) x [y0, y1) (rows from the top) brighter than `level` in every channel.
  int Bright(int x0, int y0, int x1, int y1, int level = 200) const {
    int count = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        count += At(x, y)[0] > level && At(x, y)[1] > level && At(x, y)[2] > level;
    return count;
  }
};

// The root mean square of the float samples the disk audio driver wrote; -1 when it wrote
// next to nothing.
inline double OutputLevel(const std::string& dir) {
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

}  // namespace GameRun
