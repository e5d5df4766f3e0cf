// The SDL audio device: the dummy driver with no sound card, and the disk driver to
// check what was mixed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/platform/GWClock.h"
#include "engine/platform/GWFiles.h"
#include "engine/platform/GWSoundDevice.h"
#include "tests/audio/SoundFixtures.h"

using namespace GlimmerwickPlatform;
using namespace SoundFixtures;

namespace {
// Runs a test body under another SDL audio driver, and puts the test environment's back.
class DriverScope {
 public:
  explicit DriverScope(const char* driver) {
    const char* was = std::getenv("SDL_AUDIODRIVER");
    had_ = was != nullptr;
    if (had_) old_ = was;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~DriverScope() {
    if (had_)
      setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
  }

 private:
  bool had_ = false;
  std::string old_;
};
}  // namespace

TEST(SoundDevice, PlaysWithoutASoundCard) {
  DriverScope driver("dummy");
  GWSoundDevice d;
  EXPECT_GE(d.GetVersion(), 0x43800u);
  const std::string wav = Encode(Tone(22050, 1, 440.0, 2205, 0.5f), 1, 22050, Kind::Wav16);
  // Sounds decode before the device is open; nothing plays until it is.
  GWSoundSource* s = d.CreateSound(wav.data(), wav.size(), "beep.wav");
  ASSERT_TRUE(s);
  EXPECT_FALSE(d.Play(s, true, 1.0f).IsValid());
  ASSERT_TRUE(d.Open(32));
  EXPECT_EQ(d.GetDriverName(), "dummy");
  EXPECT_EQ(d.GetName(s), "beep.wav");
  EXPECT_EQ(d.FindFreeChannel(), 0);
  GWSoundChannel looping = d.Play(s, true, 0.5f);
  GWSoundChannel once = d.Play(s, false, 1.0f);
  ASSERT_TRUE(looping.IsValid());
  EXPECT_FLOAT_EQ(d.GetVolume(looping), 0.5f);
  EXPECT_EQ(d.FindFreeChannel(), 2);
  // The 0.1 s sound ends on the device's clock; the looping one goes on.
  const uint32_t start = GWGetTickCount();
  while (d.IsPlaying(once) && GWGetTickCount() - start < 5000) GWSleep(10);
  EXPECT_FALSE(d.IsPlaying(once));
  EXPECT_TRUE(d.IsPlaying(looping));
  d.SetPaused(looping, true);
  EXPECT_TRUE(d.IsPaused(looping));
  d.Stop(looping);
  EXPECT_FALSE(d.IsPlaying(looping));
  // Released while playing: its channel stops first.
  looping = d.Play(s, true, 1.0f);
  d.ReleaseSound(s);
  EXPECT_FALSE(d.IsPlaying(looping));
  d.ReleaseSound(s);  // no longer held: nothing
  EXPECT_EQ(d.GetName(s), "");
  EXPECT_FALSE(d.CreateSound("junk", 4, "junk.wav"));
}

TEST(SoundDevice, StreamReadsThroughItsCallbacksOnTheAudioThread) {
  DriverScope driver("dummy");
  MemoryFiles::Reset();
  MemoryFiles::Files()["music.flac"] = Encode(Tone(44100, 2, 220.0, 44100, 0.5f), 2, 44100, Kind::Flac);
  {
    GWSoundDevice d;
    ASSERT_TRUE(d.Open());
    GWSoundSource* music = d.CreateStream("music.flac", MemoryFiles::Callbacks());
    ASSERT_TRUE(music);
    EXPECT_FALSE(d.CreateStream("other.flac", MemoryFiles::Callbacks()));
    d.Lock();
    const int readsBefore = MemoryFiles::reads;
    GWSoundChannel ch = d.Play(music, true, 1.0f);
    d.Unlock();
    GWSleep(200);
    EXPECT_TRUE(d.IsPlaying(ch));
    EXPECT_GT(MemoryFiles::reads, readsBefore);
    // Streams left to the device are freed, and their files closed, with it.
  }
  EXPECT_EQ(MemoryFiles::openHandles, 0);
}

TEST(SoundDevice, DiskDriverRecordsTheMixAtItsVolume) {
  const std::string file = testing::TempDir() + "gw_sound_device_test.raw";
  GWDeleteFile(file);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  {
    DriverScope driver("disk");
    GWSoundDevice d;
    ASSERT_TRUE(d.Open());
    ASSERT_EQ(d.GetDriverName(), "disk");
    const std::vector<float> tone = Tone(44100, 2, 441.0, 4410, 0.8f);
    const std::string wav = Encode(tone, 2, 44100, Kind::WavFloat);
    GWSoundSource* s = d.CreateSound(wav.data(), wav.size(), "tone.wav");
    ASSERT_TRUE(s);
    d.Play(s, true, 0.5f);
    GWSleep(300);
    d.Close();
  }
  unsetenv("SDL_DISKAUDIOFILE");
  const std::vector<float> out = ReadFloats(file);
  ASSERT_GT(out.size(), 44100u / 10 * 2);
  EXPECT_NEAR(Peak(out), 0.4f, 0.01f);
  GWDeleteFile(file);
}
