// The audio service over the sound device (SDL's dummy driver): volumes under the two
// masters, pause and resume, chains, lookup by name, release, and files read from the
// "Audio" folder only.
#include <gtest/gtest.h>
#include <zip.h>

#include <cstring>
#include <fstream>
#include <string>

#include "engine/framework/GWAudio.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/platform/GWFiles.h"
#include "engine/platform/GWMessageBox.h"
#include "engine/platform/GWSoundDevice.h"
#include "tests/audio/SoundFixtures.h"

using namespace GlimmerwickFramework;
using namespace SoundFixtures;

namespace {

// Truncating replaces whatever an earlier run left under the same name in the temporary folder,
// and binary mode keeps the sound bytes exactly as given.
void Spit(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One "Audio" mount for the whole program, as in the game: a temporary folder with a
// few sounds, and a package beside them holding a track that is not in the folder.
const std::string& AudioFolder() {
  // The lambda runs once, on the first call, and later calls get the stored path. That matters
  // because it also does the mount: every test's SetUp calls this function, yet "Audio" is mounted
  // a single time.
  static const std::string folder = [] {
    const std::string dir = testing::TempDir() + "gw_audio_service_test";
    GlimmerwickPlatform::GWCreateFolder(dir);
    // 11025 frames at 22050 Hz make half a second of mono tone; the music is one second of stereo.
    // Tests that need a sound still running when they look at it therefore play it looped.
    const std::string tone = Encode(Tone(22050, 1, 441.0, 11025, 0.5f), 1, 22050, Kind::Wav16);
    const std::string music = Encode(Tone(44100, 2, 220.0, 44100, 0.5f), 2, 44100, Kind::Flac);
    Spit(dir + "/tone.wav", tone);
    Spit(dir + "/music.flac", music);
    // Two files for special cases: the first exists under a sound's name but holds nothing
    // decodable, and in the second each digit equals its own offset, so the bytes read show where
    // the read began.
    Spit(dir + "/garbage.wav", std::string(3000, 'g'));
    Spit(dir + "/short.bin", "0123456789");
    GlimmerwickPlatform::GWDeleteFile(dir + "/Audio.pkg");
    int err = 0;
    zip_t* z = zip_open((dir + "/Audio.pkg").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    // libzip does not copy a source buffer and reads it only at zip_close, so both buffers must
    // live until then. This one is static and tone is a local that outlives the close; the final 0
    // in each zip_source_buffer call leaves freeing to their owners.
    static const std::string packed = music;
    zip_source_t* src = zip_source_buffer(z, packed.data(), packed.size(), 0);
    zip_file_add(z, "packed.flac", src, ZIP_FL_OVERWRITE);
    zip_source_t* src2 = zip_source_buffer(z, tone.data(), tone.size(), 0);
    zip_file_add(z, "packed.wav", src2, ZIP_FL_OVERWRITE);
    // The archive is written to disk here, so the mount has to come after it.
    zip_close(z);
    GWFileSystem::Instance()->Mount("Audio.pkg", dir, "Audio", true);
    return dir;
  }();
  return folder;
}

// Each test works on an instance of its own, taken in SetUp and destroyed in TearDown, while the
// mounted folder is shared by them all.
class AudioService : public testing::Test {
 protected:
  // The order counts: the folder is mounted before any sound is loaded, and the message box log is
  // cleared before GetInstance so that a box found later belongs to this instance. If the device
  // is not open, the fatal assertion keeps the test body from running.
  void SetUp() override {
    AudioFolder();
    GlimmerwickPlatform::GWClearMessageBoxLog();
    audio = GWAudio::GetInstance();
    ASSERT_TRUE(audio->system && audio->system->IsOpen());
  }
  // Runs after a failed test too, so masters and records changed by one test do not reach the
  // next.
  void TearDown() override { GWAudio::DestroyInstance(); }
  // Asks the device for the volume in force on the channel, which includes the master; s->volume
  // holds the sound's own part. It needs a sound that has been played, since Play gives it the
  // channel.
  float ChannelVolume(const GWSound* s) const { return audio->system->GetVolume(s->channel); }

  GWAudio* audio = nullptr;
};

}  // namespace

TEST_F(AudioService, StartsWithBothMastersAtOneAndNoBox) {
  EXPECT_EQ(audio->musicMaster, 1.0f);
  EXPECT_EQ(audio->effectsMaster, 1.0f);
  EXPECT_TRUE(audio->sounds.empty());
  EXPECT_EQ(GWAudio::GetInstance(), audio);
  EXPECT_TRUE(GlimmerwickPlatform::GWMessageBoxLog().empty());  // our device is new enough
}

TEST_F(AudioService, ChannelVolumeIsTheSoundsVolumeTimesItsMaster) {
  audio->effectsMaster = 0.8f;
  GWSound* s = audio->LoadSound("tone.wav");
  ASSERT_TRUE(s && s->sound);
  EXPECT_FLOAT_EQ(s->volume, 0.8f);  // loaded at the effects master
  audio->SetVolume(s, 0.5f);
  audio->Play(s, true, GWAudio::kNoEffect);
  ASSERT_TRUE(audio->IsPlaying(s));
  EXPECT_FLOAT_EQ(ChannelVolume(s), 0.4f);
  audio->SetVolume(s, 1.0f);
  EXPECT_FLOAT_EQ(ChannelVolume(s), 0.8f);
  // With the music switched off, a volume set on a playing track keeps it silent.
  audio->musicMaster = 0.0f;
  GWSound* music = audio->LoadStream("music.flac");
  ASSERT_TRUE(music->sound);
  audio->Play(music, true, GWAudio::kNoEffect);
  audio->SetVolume(music, 0.9f);
  // The record keeps 0.9 although the channel gets 0.9 x 0 = 0, so the chosen volume is not lost
  // while the music is off.
  EXPECT_FLOAT_EQ(music->volume, 0.9f);
  EXPECT_FLOAT_EQ(ChannelVolume(music), 0.0f);
}

TEST_F(AudioService, SetVolumeClampsWhatItStores) {
  GWSound* s = audio->LoadSound("tone.wav");
  ASSERT_TRUE(s);
  const struct { float in, stored; } cases[] = {{1.7f, 1.0f}, {-0.2f, 0.0f}, {0.25f, 0.25f}};
  for (const auto& c : cases) {
    audio->SetVolume(s, c.in);
    EXPECT_FLOAT_EQ(s->volume, c.stored) << c.in;
  }
}

// Both sounds loop through the whole test and are played only once, so the return to 1 is checked
// on the very channels that were silenced.
TEST_F(AudioService, GlobalVolumeSwitchesEachKindOffAndOnAgain) {
  GWSound* s = audio->LoadSound("tone.wav");
  GWSound* music = audio->LoadStream("music.flac");
  audio->Play(s, true, GWAudio::kNoEffect);
  audio->Play(music, true, GWAudio::kNoEffect);
  audio->ApplyGlobalVolumeToStreams(0.0f);
  EXPECT_FLOAT_EQ(ChannelVolume(music), 0.0f);
  EXPECT_FLOAT_EQ(ChannelVolume(s), 1.0f);  // effects untouched
  audio->ApplyGlobalVolumeToSounds(-3.0f);  // clamped to 0
  EXPECT_FLOAT_EQ(audio->effectsMaster, 0.0f);
  EXPECT_FLOAT_EQ(ChannelVolume(s), 0.0f);
  audio->ApplyGlobalVolumeToStreams(1.0f);
  audio->ApplyGlobalVolumeToSounds(1.0f);
  EXPECT_FLOAT_EQ(ChannelVolume(music), 1.0f);
  EXPECT_FLOAT_EQ(ChannelVolume(s), 1.0f);
}

// The third sound is played and then stopped before PauseAll, so it has had a channel but is not
// running. Its pausedByService must stay 0, and ResumeAll must not start it again.
TEST_F(AudioService, ResumeAllRestartsOnlyWhatPauseAllPaused) {
  GWSound* playing = audio->LoadSound("tone.wav");
  GWSound* stopped = audio->LoadSound("tone.wav");
  GWSound* music = audio->LoadStream("music.flac");
  audio->Play(playing, true, GWAudio::kNoEffect);
  audio->Play(music, true, GWAudio::kNoEffect);
  audio->Play(stopped, true, GWAudio::kNoEffect);
  audio->Stop(stopped);
  audio->PauseAll();
  EXPECT_TRUE(audio->system->IsPaused(playing->channel));
  EXPECT_TRUE(audio->system->IsPaused(music->channel));
  EXPECT_EQ(stopped->pausedByService, 0);
  audio->ResumeAll();
  EXPECT_TRUE(audio->IsPlaying(playing));
  EXPECT_FALSE(audio->system->IsPaused(playing->channel));
  EXPECT_FALSE(audio->system->IsPaused(music->channel));
  EXPECT_EQ(playing->pausedByService, 0);
  EXPECT_FALSE(audio->IsPlaying(stopped));
}

// Four records of one file, three of them linked a, b, c through next. Stopping the head must
// reach the other two, and the unlinked fourth shows that the link decides, not the shared file
// name.
TEST_F(AudioService, StopStopsTheWholeChain) {
  GWSound* a = audio->LoadSound("tone.wav");
  GWSound* b = audio->LoadSound("tone.wav");
  GWSound* c = audio->LoadSound("tone.wav");
  GWSound* other = audio->LoadSound("tone.wav");
  a->next = b;
  b->next = c;
  for (GWSound* s : {a, b, c, other}) audio->Play(s, true, GWAudio::kNoEffect);
  for (GWSound* s : {a, b, c}) ASSERT_TRUE(audio->IsPlaying(s));
  audio->Stop(a);
  for (GWSound* s : {a, b, c}) EXPECT_FALSE(audio->IsPlaying(s));
  EXPECT_TRUE(audio->IsPlaying(other));
  // A chain that comes back round on itself ends too.
  c->next = a;
  // The links now form a ring, so stopping b reaches a by way of c. A walk that waited for a null
  // next would never return.
  audio->Play(a, true, GWAudio::kNoEffect);
  audio->Stop(b);
  EXPECT_FALSE(audio->IsPlaying(a));
  // Opens the ring again, so the chain ends in null before the service is destroyed.
  c->next = nullptr;
}

// Names are compared exactly, case included, and sounds and streams are found through the same
// lookup.
TEST_F(AudioService, FindSoundByTheBareFileName) {
  GWSound* tone = audio->LoadSound("tone.wav");
  GWSound* music = audio->LoadStream("music.flac");
  EXPECT_EQ(audio->FindSound("tone.wav"), tone);
  EXPECT_EQ(audio->FindSound("music.flac"), music);
  EXPECT_EQ(audio->FindSound("never.wav"), nullptr);
  EXPECT_EQ(audio->FindSound("Tone.wav"), nullptr);
  EXPECT_EQ(audio->FindSound(""), nullptr);
  // The first of two records of one name.
  audio->LoadSound("tone.wav");
  EXPECT_EQ(audio->FindSound("tone.wav"), tone);
}

TEST_F(AudioService, ReleaseStopsFirstAndUnlinksChains) {
  GWSound* a = audio->LoadSound("tone.wav");
  GWSound* b = audio->LoadSound("tone.wav");
  a->next = b;
  audio->Play(b, true, GWAudio::kNoEffect);
  // The channel is copied first because b must not be read once it has been released.
  const GlimmerwickPlatform::GWSoundChannel channel = b->channel;
  audio->ReleaseSound(b);
  EXPECT_FALSE(audio->system->IsPlaying(channel));
  EXPECT_EQ(a->next, nullptr);
  ASSERT_EQ(audio->sounds.size(), 1u);
  // Follows a's chain after b has gone; a link left in place would lead into the released record.
  audio->Stop(a);
  audio->ReleaseSound(nullptr);
  // This record lives on the stack, so ReleaseSound must look for it in the list before freeing
  // anything: deleting it would be undefined behaviour.
  GWSound stranger;
  audio->ReleaseSound(&stranger);  // not in the list: nothing
  EXPECT_EQ(audio->sounds.size(), 1u);
}

// Callers must tell two failures apart. For a file not in the folder LoadStream gives a record
// whose sound is null, while LoadSound gives a null pointer; for a file that does not decode both
// give a record with a null sound. Play accepts such a record and starts nothing.
TEST_F(AudioService, StreamsAndSoundsComeFromTheFolderNeverThePackage) {
  GWSound* packedStream = audio->LoadStream("packed.flac");
  ASSERT_NE(packedStream, nullptr);  // a record, without a sound
  EXPECT_EQ(packedStream->sound, nullptr);
  audio->Play(packedStream, true, GWAudio::kNoEffect);
  EXPECT_FALSE(audio->IsPlaying(packedStream));
  EXPECT_EQ(audio->LoadSound("packed.wav"), nullptr);
  EXPECT_EQ(audio->LoadSound("missing.wav"), nullptr);
  // A file that is there but does not decode gives a record that plays nothing.
  GWSound* garbage = audio->LoadSound("garbage.wav");
  ASSERT_NE(garbage, nullptr);
  EXPECT_EQ(garbage->sound, nullptr);
  audio->Play(garbage, false, GWAudio::kNoEffect);
  EXPECT_FALSE(audio->IsPlaying(garbage));
  EXPECT_EQ(audio->LoadStream("garbage.wav")->sound, nullptr);
}

// Reads a ten-byte file in steps: 4 bytes give "0123", and a request for 16 then gives the 6 that
// remain with the end-of-file result. The '#' filling shows that the byte after those 6 was left
// alone.
TEST_F(AudioService, FileReadReportsWhatWasReallyRead) {
  uint32_t size = 0;
  void* handle = nullptr;
  EXPECT_EQ(GWAudio::FileOpen("packed.flac", &size, &handle), GlimmerwickPlatform::GWSoundFileNotFound);
  ASSERT_EQ(GWAudio::FileOpen("short.bin", &size, &handle), GlimmerwickPlatform::GWSoundFileOk);
  EXPECT_EQ(size, 10u);
  char buffer[16];
  std::memset(buffer, '#', sizeof buffer);
  // Starts at a value no read here can return, so a count that was never written would show.
  uint32_t got = 99;
  EXPECT_EQ(GWAudio::FileRead(handle, buffer, 4, &got), GlimmerwickPlatform::GWSoundFileOk);
  EXPECT_EQ(got, 4u);
  EXPECT_EQ(std::string(buffer, 4), "0123");
  EXPECT_EQ(GWAudio::FileRead(handle, buffer, 16, &got), GlimmerwickPlatform::GWSoundFileEndOfFile);
  EXPECT_EQ(got, 6u);
  EXPECT_EQ(std::string(buffer, 7), "456789#");
  EXPECT_EQ(GWAudio::FileRead(handle, buffer, 16, &got), GlimmerwickPlatform::GWSoundFileEndOfFile);
  EXPECT_EQ(got, 0u);
  // The offset counts from the start of the file, and seeking works after the end was reached.
  // Reading exactly the last two bytes is still Ok: end of file is reported when a read falls
  // short, not when it merely arrives there.
  EXPECT_EQ(GWAudio::FileSeek(handle, 8), GlimmerwickPlatform::GWSoundFileOk);
  EXPECT_EQ(GWAudio::FileRead(handle, buffer, 2, &got), GlimmerwickPlatform::GWSoundFileOk);
  EXPECT_EQ(std::string(buffer, 2), "89");
  EXPECT_EQ(GWAudio::FileClose(handle), GlimmerwickPlatform::GWSoundFileOk);
}

// Sounds are still looping when Shutdown is called, so it has to deal with running channels. The
// instance itself remains, with a null system, and TearDown then destroys a service that is
// already shut down.
TEST_F(AudioService, ShutdownFreesEverythingAndLeavesASafeService) {
  for (int i = 0; i < 3; ++i) audio->Play(audio->LoadSound("tone.wav"), true, GWAudio::kNoEffect);
  audio->Play(audio->LoadStream("music.flac"), true, GWAudio::kNoEffect);
  audio->Shutdown();
  EXPECT_TRUE(audio->sounds.empty());
  EXPECT_EQ(audio->system, nullptr);
  // Nothing left to play through: every call is harmless.
  GWSound* s = audio->LoadStream("music.flac");
  audio->Play(s, true, GWAudio::kNoEffect);
  EXPECT_FALSE(audio->IsPlaying(s));
  audio->PauseAll();
  audio->ResumeAll();
  EXPECT_EQ(audio->FindSound("music.flac"), nullptr);
  audio->ReleaseSound(s);
}
