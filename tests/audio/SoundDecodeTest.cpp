// Decoding whole sounds from memory images and streams through the file callbacks:
// formats, rate conversion, damaged files, and the callbacks' bookkeeping.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/platform/GWSoundMixer.h"
#include "engine/platform/GWSoundSample.h"
#include "engine/platform/GWSoundStream.h"
#include "tests/audio/SoundFixtures.h"

using namespace GlimmerwickPlatform;
using namespace SoundFixtures;

namespace {
// Decodes at 44100, the output rate these tests use throughout; the result is null when the image
// cannot be decoded.
std::unique_ptr<GWSoundSample> DecodeImage(const std::string& image) {
  return GWSoundSample::Decode(image.data(), image.size(), 44100);
}
// Largest step between neighbouring frames of one side.
float LargestStep(const std::vector<float>& stereo, size_t from, size_t to) {
  // Only the left side is compared, at indices 2i and 2i - 2, over frames from up to but not
  // including to. A gap in a tone shows as one large step: falling from a crest of 0.5 to silence
  // gives 0.5.
  float step = 0.0f;
  for (size_t i = from + 1; i < to; ++i) step = std::max(step, std::fabs(stereo[2 * i] - stereo[2 * i - 2]));
  return step;
}
}  // namespace

// Every case is already at 44100, so no rate conversion blurs the comparison. The tolerance
// follows the format: float samples must match exactly, 16-bit ones within 1e-4 (one step is
// 1/32768, about 3e-5), and lossy Ogg within 0.05.
TEST(SoundDecode, EveryFormatDecodesToStereoAtTheMixerRate) {
  struct Case {
    Kind kind;
    int channels, rate;
    float tolerance;
  } cases[] = {
      {Kind::Wav16, 1, 44100, 1e-4f}, {Kind::Wav16, 2, 44100, 1e-4f}, {Kind::WavFloat, 2, 44100, 0.0f},
      {Kind::Flac, 2, 44100, 1e-4f},  {Kind::Ogg, 1, 44100, 0.05f},
  };
  for (const Case& c : cases) {
    const std::vector<float> frames = Tone(c.rate, c.channels, 441.0, 4410, 0.5f);
    const std::string image = Encode(frames, c.channels, c.rate, c.kind);
    ASSERT_FALSE(image.empty());
    auto s = DecodeImage(image);
    ASSERT_TRUE(s) << static_cast<int>(c.kind);
    ASSERT_EQ(s->Frames(), 4410u);
    // A mono source must come out with the same sample on both sides. Either way want holds 4410 x
    // 2 = 8820 floats, and the frame count asserted above keeps the loop inside the decoded data.
    const std::vector<float> want = c.channels == 2 ? frames : ToStereo(frames);
    float worst = 0.0f;
    for (size_t i = 0; i < want.size(); ++i) worst = std::max(worst, std::fabs(s->Data()[i] - want[i]));
    EXPECT_LE(worst, c.tolerance) << static_cast<int>(c.kind) << " " << c.channels;
  }
}

TEST(SoundDecode, OtherRatesAreConvertedKeepingPitchAndLevel) {
  for (int rate : {22050, 11025, 48000}) {
    const int frames = rate / 2;  // half a second
    const std::string image = Encode(Tone(rate, 1, 441.0, frames, 0.5f), 1, rate, Kind::WavFloat);
    auto s = DecodeImage(image);
    ASSERT_TRUE(s) << rate;
    // The margin covers the halving of an odd rate: 11025 / 2 is 5512 frames, which become 22048
    // at 44100, while the other two rates give 22050.
    EXPECT_NEAR(static_cast<double>(s->Frames()), 22050.0, 2.0) << rate;
    // A 441 Hz tone at 44.1 kHz is a period of 100 frames: frame 25 is the crest.
    for (size_t i : {25u, 125u, 10025u}) EXPECT_NEAR(s->Data()[2 * i], 0.5f, 0.01f) << rate << " " << i;
    // Half a period after the start the tone crosses zero. Checking again some 10000 frames later
    // catches a pitch that is slightly off, as its error grows with time.
    for (size_t i : {50u, 10050u}) EXPECT_NEAR(s->Data()[2 * i], 0.0f, 0.01f) << rate << " " << i;
  }
}

TEST(SoundDecode, DamagedImagesFailCleanly) {
  const std::string wav = Encode(Tone(22050, 1, 440.0, 2000, 0.5f), 1, 22050, Kind::Wav16);
  const std::string flac = Encode(Tone(22050, 1, 440.0, 2000, 0.5f), 1, 22050, Kind::Flac);
  ASSERT_GT(wav.size(), 100u);
  EXPECT_FALSE(DecodeImage(std::string(200, 'x')));
  EXPECT_FALSE(DecodeImage(wav.substr(0, 30)));  // cut inside the header
  EXPECT_FALSE(DecodeImage(flac.substr(0, 20)));
  EXPECT_FALSE(GWSoundSample::Decode(nullptr, 0, 44100));
  EXPECT_FALSE(DecodeImage(Encode({}, 1, 22050, Kind::Wav16)));  // no frames at all
  // Three channels are not played.
  EXPECT_FALSE(DecodeImage(Encode(std::vector<float>(300, 0.1f), 3, 22050, Kind::Wav16)));
  // Cut inside the data: whatever decodes, nothing is read past the image.
  for (size_t cut : {wav.size() / 2, wav.size() - 1}) {
    // Decoding a cut image may fail or give a shorter sound. The whole one has 2000 frames at
    // 22050 Hz, so 4000 at 44100 is the most a part of it may yield.
    auto s = DecodeImage(wav.substr(0, cut));
    if (s) {
      EXPECT_LT(s->Frames(), 4001u);
    }
  }
  // The results are dropped on purpose, here and for the spoilt images below: either outcome will
  // do, as long as the call returns without a crash.
  for (size_t cut : {flac.size() / 3, flac.size() - 7}) DecodeImage(flac.substr(0, cut));
  // Garbage after a good header.
  std::string bad = wav;
  // The overwritten bytes follow a fixed pattern instead of a random one, so a failure can be
  // repeated.
  for (size_t i = 60; i < bad.size(); i += 3) bad[i] = static_cast<char>(i * 7);
  DecodeImage(bad);
  std::string badFlac = flac;
  for (size_t i = 50; i < badFlac.size(); i += 5) badFlac[i] = static_cast<char>(i * 13);
  DecodeImage(badFlac);
}

TEST(SoundStream, PlaysLikeTheWholeSoundAndClosesItsFile) {
  MemoryFiles::Reset();
  const std::vector<float> frames = Tone(44100, 2, 441.0, 10000, 0.5f);
  MemoryFiles::Files()["tone.flac"] = Encode(frames, 2, 44100, Kind::Flac);
  {
    auto stream = GWSoundStream::Open("tone.flac", MemoryFiles::Callbacks(), 44100);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->GetName(), "tone.flac");
    EXPECT_EQ(MemoryFiles::openHandles, 1);
    GWSoundMixer m;
    // The mixer is given a plain pointer to the stream. Being declared later, it is destroyed
    // first, and the stream then closes its file at the end of the block.
    GWSoundChannel ch = m.Play(stream.get(), false, 1.0f);
    // 2000 frames more than the track has, so the same mix covers the tone, the silence after it
    // and the end of the channel.
    std::vector<float> out(12000 * 2);
    m.Mix(out.data(), 12000);
    for (size_t i = 0; i < frames.size(); ++i) ASSERT_NEAR(out[i], frames[i], 1e-4f) << i;
    for (size_t i = frames.size(); i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << i;
    EXPECT_FALSE(m.IsPlaying(ch));
    // Played again, it starts from its beginning.
    ch = m.Play(stream.get(), false, 1.0f);
    m.Mix(out.data(), 100);
    EXPECT_NEAR(out[2 * 25], 0.5f, 1e-3f);
  }
  // One open for two plays: the second Play went back to the start of the file already open.
  EXPECT_EQ(MemoryFiles::opens, 1);
  EXPECT_EQ(MemoryFiles::closes, 1);
}

TEST(SoundStream, LoopJoinsWithoutAGapAtEveryRate) {
  for (int rate : {44100, 22050}) {
    MemoryFiles::Reset();
    // A whole number of periods, so the loop itself is seamless: 100 periods of 441 Hz.
    const int n = rate / 441 * 100;
    MemoryFiles::Files()["loop.wav"] = Encode(Tone(rate, 1, 441.0, n, 0.5f), 1, rate, Kind::WavFloat);
    auto stream = GWSoundStream::Open("loop.wav", MemoryFiles::Callbacks(), 44100);
    ASSERT_TRUE(stream);
    GWSoundMixer m;
    GWSoundChannel ch = m.Play(stream.get(), true, 1.0f);
    const int total = 44100;  // more than four times round
    std::vector<float> out(static_cast<size_t>(total) * 2);
    // 44100 is not a multiple of 512: after 86 full blocks 68 frames remain, and the minimum keeps
    // the last block inside the buffer.
    for (int done = 0; done < total; done += 512) m.Mix(out.data() + 2 * done, std::min(512, total - done));
    EXPECT_TRUE(m.IsPlaying(ch));
    // The sine's own largest step is 2 pi 441 / 44100 x 0.5, about 0.0314.
    EXPECT_LT(LargestStep(out, 0, total), 0.033f) << rate;
    // Frame 40000 begins the fifth round, and 25 frames on is a crest. Losing one frame at each
    // join would shift the tone by four and read about 0.484, outside the margin.
    EXPECT_NEAR(out[2 * (40000 + 25)], 0.5f, 0.01f) << rate;  // still in phase after four rounds
  }
}

// The two counters separate the failures: a missing file never counts as opened, while the garbage
// and empty files are opened, rejected and must be closed again.
TEST(SoundStream, MissingOrUndecodableFilesFailAndLeaveNothingOpen) {
  MemoryFiles::Reset();
  MemoryFiles::Files()["garbage.ogg"] = std::string(5000, '\x7f');
  MemoryFiles::Files()["empty.ogg"] = "";
  EXPECT_FALSE(GWSoundStream::Open("missing.ogg", MemoryFiles::Callbacks(), 44100));
  EXPECT_EQ(MemoryFiles::opens, 0);
  EXPECT_FALSE(GWSoundStream::Open("garbage.ogg", MemoryFiles::Callbacks(), 44100));
  EXPECT_FALSE(GWSoundStream::Open("empty.ogg", MemoryFiles::Callbacks(), 44100));
  EXPECT_EQ(MemoryFiles::opens, 2);
  EXPECT_EQ(MemoryFiles::openHandles, 0);
  GWSoundFileCallbacks none;
  EXPECT_FALSE(GWSoundStream::Open("garbage.ogg", none, 44100));
}

TEST(SoundStream, TruncatedStreamEndsEarlyEvenWhenLooping) {
  MemoryFiles::Reset();
  const std::string flac = Encode(Tone(44100, 2, 441.0, 44100, 0.5f), 2, 44100, Kind::Flac);
  MemoryFiles::Files()["cut.flac"] = flac.substr(0, flac.size() / 2);
  auto stream = GWSoundStream::Open("cut.flac", MemoryFiles::Callbacks(), 44100);
  ASSERT_TRUE(stream);
  GWSoundMixer m;
  GWSoundChannel ch = m.Play(stream.get(), false, 1.0f);
  std::vector<float> out(4096 * 2);
  // 20 blocks are 81920 frames, nearly twice the length of the uncut track, so a channel still
  // playing after them is stuck rather than slow.
  for (int i = 0; i < 20 && m.IsPlaying(ch); ++i) m.Mix(out.data(), 4096);
  EXPECT_FALSE(m.IsPlaying(ch));
  // Looping a damaged file still goes round its good part, and never spins.
  ch = m.Play(stream.get(), true, 1.0f);
  for (int i = 0; i < 20; ++i) m.Mix(out.data(), 4096);
}

TEST(SoundStream, CallbackClaimingMoreThanAskedIsHeldToTheRequest) {
  MemoryFiles::Reset();
  MemoryFiles::Files()["tone.wav"] = Encode(Tone(44100, 1, 441.0, 1000, 0.5f), 1, 44100, Kind::Wav16);
  GWSoundFileCallbacks cb = MemoryFiles::Callbacks();
  // A lambda must capture nothing to convert to the plain function pointer in cb.read, so the real
  // reader is kept in a static, which the lambda can use without a capture.
  static int (*realRead)(void*, void*, uint32_t, uint32_t*) = cb.read;
  cb.read = [](void* h, void* buf, uint32_t n, uint32_t* got) {
    const int r = realRead(h, buf, n, got);
    *got = n + 1000;  // a faulty reader
    return r;
  };
  auto stream = GWSoundStream::Open("tone.wav", cb, 44100);
  // Open may refuse such a reader or accept it. If it accepts, looping a 1000-frame file over
  // 16384 frames keeps the false counts coming through many rounds.
  if (stream) {
    GWSoundMixer m;
    m.Play(stream.get(), true, 1.0f);
    std::vector<float> out(4096 * 2);
    for (int i = 0; i < 4; ++i) m.Mix(out.data(), 4096);
  }
}
