// The mixer on its own, without an audio device: volume, loops, pause, the channel
// limit and stale channel handles.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/platform/GWSoundMixer.h"
#include "engine/platform/GWSoundSample.h"
#include "tests/audio/SoundFixtures.h"

using namespace GlimmerwickPlatform;
using namespace SoundFixtures;

namespace {
std::unique_ptr<GWSoundSample> StereoTone(double hz, int frames, float amplitude) {
  return GWSoundSample::FromFrames(Tone(44100, 2, hz, frames, amplitude));
}
std::unique_ptr<GWSoundSample> Constant(float value, int frames) {
  return GWSoundSample::FromFrames(std::vector<float>(static_cast<size_t>(frames) * 2, value));
}
// Mixes in uneven pieces, as a device's buffers might come.
std::vector<float> MixFrames(GWSoundMixer& m, int frames, int piece = 300) {
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  for (int done = 0; done < frames; done += piece) {
    // Frames are interleaved stereo, so the write position is twice the frame count. The last
    // piece is cut to what remains: 4096 frames in pieces of 300 are 13 full ones and one of 196.
    m.Mix(out.data() + 2 * done, std::min(piece, frames - done));
  }
  return out;
}
}  // namespace

TEST(SoundMixer, VolumeScalesTheAmplitude) {
  auto tone = StereoTone(440.0, 44100, 0.8f);
  for (float volume : {1.0f, 0.5f, 0.0f}) {
    // A new mixer for each volume starts the tone from frame 0 again, so output and source can be
    // compared index by index.
    GWSoundMixer m;
    ASSERT_TRUE(m.Play(tone.get(), false, volume).IsValid());
    const std::vector<float> out = MixFrames(m, 4096);
    float peak = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
      ASSERT_FLOAT_EQ(out[i], tone->Data()[i] * volume) << "value " << i;
      peak = std::max(peak, std::fabs(out[i]));
    }
    // A 440 Hz cycle is about 100 frames, so the 4096 mixed frames hold some 40 cycles, enough for
    // a sample to land very near the crest.
    EXPECT_NEAR(peak, 0.8f * volume, 0.001f);
  }
}

TEST(SoundMixer, ChannelsAddUpAndTheSumIsLimited) {
  auto a = Constant(0.25f, 1000), b = Constant(0.5f, 1000), c = Constant(0.75f, 1000);
  GWSoundMixer m;
  m.Play(a.get(), false, 1.0f);
  m.Play(b.get(), false, 0.5f);
  std::vector<float> out = MixFrames(m, 100);
  // 0.25 at full volume plus 0.5 at half volume. Index 199 below is the right value of frame 99,
  // the last one mixed.
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  EXPECT_FLOAT_EQ(out[199], 0.5f);
  m.Play(c.get(), false, 1.7f);  // stored as 1.0: 0.25 + 0.25 + 0.75 is limited to 1
  out = MixFrames(m, 100);
  EXPECT_FLOAT_EQ(out[0], 1.0f);
}

TEST(SoundMixer, LoopingSoundWrapsWithoutAGap) {
  // 101 shares no factor with the piece size of 37, so in these ten loops each wrap falls inside a
  // piece, not on its edge. The first comes at frame 101, within the piece covering 74 to 110.
  const int n = 101;
  auto ramp = GWSoundSample::FromFrames(Ramp(2, n));
  GWSoundMixer m;
  GWSoundChannel ch = m.Play(ramp.get(), true, 1.0f);
  const int total = 10 * n + 17;
  const std::vector<float> out = MixFrames(m, total, 37);
  for (int i = 0; i < total; ++i) {
    ASSERT_FLOAT_EQ(out[static_cast<size_t>(2 * i)], ramp->Data()[static_cast<size_t>(2 * (i % n))]) << i;
    ASSERT_FLOAT_EQ(out[static_cast<size_t>(2 * i + 1)], ramp->Data()[static_cast<size_t>(2 * (i % n) + 1)])
        << i;
  }
  EXPECT_TRUE(m.IsPlaying(ch));
}

TEST(SoundMixer, SoundThatEndsFreesItsChannelAndLeavesSilence) {
  auto ramp = GWSoundSample::FromFrames(Ramp(2, 100));
  GWSoundMixer m;
  GWSoundChannel ch = m.Play(ramp.get(), false, 1.0f);
  // The 100 frames end inside the second piece, which covers 64 to 127, so the mixer has to leave
  // the rest of a started buffer silent.
  const std::vector<float> out = MixFrames(m, 300, 64);
  EXPECT_FLOAT_EQ(out[2 * 99], ramp->Data()[2 * 99]);
  for (size_t i = 200; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << i;
  EXPECT_FALSE(m.IsPlaying(ch));
  EXPECT_EQ(m.FindFreeChannel(), 0);
}

TEST(SoundMixer, PausedChannelGivesSilenceAndGoesOnWhereItStopped) {
  const int n = 1000;
  auto ramp = GWSoundSample::FromFrames(Ramp(2, n));
  auto other = Constant(0.125f, 10000);
  GWSoundMixer m;
  GWSoundChannel a = m.Play(ramp.get(), false, 1.0f);
  m.Play(other.get(), false, 1.0f);
  MixFrames(m, 100);
  m.SetPaused(a, true);
  EXPECT_TRUE(m.IsPaused(a));
  EXPECT_TRUE(m.IsPlaying(a));  // paused is still playing, and keeps its channel
  std::vector<float> out = MixFrames(m, 200);
  // Only the constant is heard; a ramp still running would add at least 0.1 to the left channel.
  for (float v : out) ASSERT_FLOAT_EQ(v, 0.125f);
  m.SetPaused(a, false);
  out = MixFrames(m, 10);
  // The ramp resumes at frame 100, where it was paused, not at 300: 0.1 + 0.125 = 0.225.
  EXPECT_FLOAT_EQ(out[0], ramp->Data()[2 * 100] + 0.125f);
}

TEST(SoundMixer, ThirtyThirdSoundIsNotPlayedAndTheOthersGoOn) {
  std::vector<std::unique_ptr<GWSoundSample>> sounds;
  // 32 of these add up to exactly 0.5, well under the limit, so a missing or extra sound can't
  // hide behind the limiter.
  for (int i = 0; i < 33; ++i) sounds.push_back(Constant(1.0f / 64.0f, 500));
  GWSoundMixer m;
  std::vector<GWSoundChannel> channels;
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ(m.FindFreeChannel(), i);
    channels.push_back(m.Play(sounds[static_cast<size_t>(i)].get(), true, 1.0f));
    ASSERT_TRUE(channels.back().IsValid());
  }
  EXPECT_EQ(m.FindFreeChannel(), -1);
  EXPECT_FALSE(m.Play(sounds[32].get(), true, 1.0f).IsValid());
  for (const GWSoundChannel& c : channels) EXPECT_TRUE(m.IsPlaying(c));
  // 1000 frames take each 500-frame loop through twice. Had the refused sound been mixed in, the
  // sum would be 33/64 instead of 0.5.
  const std::vector<float> out = MixFrames(m, 1000);
  for (float v : out) ASSERT_FLOAT_EQ(v, 0.5f);
  // A channel that is stopped is free again for the next sound.
  m.Stop(channels[7]);
  EXPECT_EQ(m.FindFreeChannel(), 7);
  EXPECT_TRUE(m.Play(sounds[32].get(), true, 1.0f).IsValid());
}

TEST(SoundMixer, StaleHandleDoesNotReachTheNextPlayOnItsChannel) {
  auto shortSound = Constant(0.25f, 10), longSound = Constant(0.5f, 10000);
  GWSoundMixer m;
  GWSoundChannel old = m.Play(shortSound.get(), false, 1.0f);
  // Mixing past the 10 frames ends the short sound and frees its channel for the next play.
  MixFrames(m, 100);
  GWSoundChannel next = m.Play(longSound.get(), false, 1.0f);
  // The checks below mean something only if both handles name the same channel; what then tells
  // them apart is the rest of the handle.
  ASSERT_EQ(next.index, old.index);
  EXPECT_FALSE(m.IsPlaying(old));
  // Each of the three calls would leave a mark on the new sound if it got through: stopped, volume
  // 0 or paused.
  m.Stop(old);
  m.SetVolume(old, 0.0f);
  m.SetPaused(old, true);
  EXPECT_TRUE(m.IsPlaying(next));
  EXPECT_FALSE(m.IsPaused(next));
  EXPECT_FLOAT_EQ(m.GetVolume(next), 1.0f);
  EXPECT_FALSE(m.IsPlaying(GWSoundChannel{}));
  // An index beyond the 32 channels has to be turned down as well, not used to look one up.
  EXPECT_FALSE(m.IsPlaying(GWSoundChannel{99, 1}));
}

TEST(SoundMixer, VolumeIsClampedAndStopSourceStopsEveryChannelOfIt) {
  auto s = Constant(0.5f, 1000);
  GWSoundMixer m;
  GWSoundChannel a = m.Play(s.get(), true, 1.0f);
  GWSoundChannel b = m.Play(s.get(), true, 1.0f);  // a sound in memory may play twice at once
  // NaN is in the table because its comparisons are false, so it can slip through a plain range
  // check; it has to be stored as 0.
  struct Case {
    float in, stored;
  } cases[] = {{1.7f, 1.0f}, {-0.2f, 0.0f}, {0.4f, 0.4f}, {std::nanf(""), 0.0f}};
  for (const Case& c : cases) {
    m.SetVolume(a, c.in);
    EXPECT_FLOAT_EQ(m.GetVolume(a), c.stored) << c.in;
  }
  m.StopSource(s.get());
  EXPECT_FALSE(m.IsPlaying(a));
  EXPECT_FALSE(m.IsPlaying(b));
  // The last case left the first channel at volume 0, but the second still had volume 1 and would
  // give 0.5 here if it had gone on.
  std::vector<float> out = MixFrames(m, 10);
  for (float v : out) EXPECT_EQ(v, 0.0f);
}
