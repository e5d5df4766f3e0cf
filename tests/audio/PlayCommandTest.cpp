// gwdata play under SDL's disk driver: what it mixes from the sample data is heard at
// the masters' volumes, and a master at 0 silences only its own kind.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "engine/platform/GWFiles.h"
#include "tests/audio/SoundFixtures.h"

extern char** environ;

namespace {

// Runs gwdata play with the disk driver writing to a file of its own; the peak of what
// it wrote, or -1 when it did not run cleanly.
float PlayPeak(const std::vector<std::string>& args) {
  const std::string out = testing::TempDir() + "gw_play_command_test.raw";
  GlimmerwickPlatform::GWDeleteFile(out);
  std::vector<std::string> argv = {std::string(GW_TEST_BINARY_DIR) + "/gwdata", "--data", GW_TEST_DATA_DIR,
                                   "play"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string v = *e;
    if (v.rfind("SDL_AUDIODRIVER=", 0) != 0 && v.rfind("SDL_DISKAUDIOFILE=", 0) != 0) env.push_back(v);
  }
  env.push_back("SDL_AUDIODRIVER=disk");
  env.push_back("SDL_DISKAUDIOFILE=" + out);
  std::vector<char*> av, ev;
  for (std::string& a : argv) av.push_back(&a[0]);
  av.push_back(nullptr);
  for (std::string& e : env) ev.push_back(&e[0]);
  ev.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, av[0], nullptr, nullptr, av.data(), ev.data()) != 0) return -1.0f;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0f;
  const std::vector<float> mixed = SoundFixtures::ReadFloats(out);
  GlimmerwickPlatform::GWDeleteFile(out);
  // Less than a tenth of the time asked for means the device did not run.
  if (mixed.size() < 44100u * 2 / 10 * 4 / 10) return -1.0f;
  return SoundFixtures::Peak(mixed);
}

}  // namespace

TEST(PlayCommand, MasterVolumesDecideWhatIsHeard) {
  struct Case {
    std::vector<std::string> args;
    bool audible;
  } cases[] = {
      {{"Menu_Music.flac", "400"}, true},
      {{"Menu_Music.flac", "400", "--music", "0"}, false},
      {{"Menu_Music.flac", "400", "--effects", "0"}, true},
      {{"UI_Confirm.wav", "400"}, true},
      {{"UI_Confirm.wav", "400", "--effects", "0"}, false},
      {{"Menu_Music.flac", "400", "--sound", "--effects", "0"}, false},
  };
  for (const Case& c : cases) {
    const float peak = PlayPeak(c.args);
    std::string what;
    for (const std::string& a : c.args) what += a + " ";
    ASSERT_GE(peak, 0.0f) << what;
    if (c.audible) {
      EXPECT_GT(peak, 0.1f) << what;
    } else {
      EXPECT_EQ(peak, 0.0f) << what;
    }
  }
}

TEST(PlayCommand, MissingFileIsReported) { EXPECT_EQ(PlayPeak({"NoSuchSound.wav", "100"}), -1.0f); }
