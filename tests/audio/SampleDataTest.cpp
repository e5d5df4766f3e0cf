// The generated "Audio" folder: every sound decodes, and the menu music joins itself
// without a seam when it loops.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/platform/GWSoundSample.h"

using namespace GlimmerwickPlatform;

namespace {
std::string AudioFile(const std::string& name) {
  std::ifstream in(std::string(GW_TEST_DATA_DIR) + "/Platform/Win32/Audio/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
}  // namespace

TEST(SampleAudio, InterfaceSoundsDecodeAsShortAudibleSounds) {
  for (const char* name : {"UI_ItemSwap.wav", "UI_Confirm.wav", "UI_ArrowStep.wav", "UI_Click.wav",
                           "UI_Cancel.wav", "UI_Refuse.wav"}) {
    const std::string image = AudioFile(name);
    auto s = GWSoundSample::Decode(image.data(), image.size(), 44100);
    ASSERT_TRUE(s) << name;
    EXPECT_GT(s->Frames(), 44100u / 50) << name;
    EXPECT_LT(s->Frames(), 44100u) << name;
    float peak = 0.0f;
    for (float v : s->Data()) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.1f) << name;
    EXPECT_LT(std::fabs(s->Data()[s->Data().size() - 2]), 0.01f) << name << " ends on a click";
  }
}

TEST(SampleAudio, MenuMusicLoopsWithoutASeam) {
  const std::string image = AudioFile("Menu_Music.flac");
  auto s = GWSoundSample::Decode(image.data(), image.size(), 44100);
  ASSERT_TRUE(s);
  const std::vector<float>& d = s->Data();
  const size_t n = s->Frames();
  EXPECT_GT(n, 44100u * 3);
  EXPECT_LT(n, 44100u * 12);
  // The join from the last frame to the first is no larger a step than the music
  // takes anywhere else.
  float largest = 0.0f;
  for (size_t i = 1; i < n; ++i) {
    for (int c = 0; c < 2; ++c) largest = std::max(largest, std::fabs(d[2 * i + c] - d[2 * i - 2 + c]));
  }
  for (int c = 0; c < 2; ++c) EXPECT_LE(std::fabs(d[c] - d[2 * (n - 1) + c]), largest) << c;
  // And it is audible from its very start, as a loop that was cut would not be.
  float early = 0.0f;
  for (size_t i = 0; i < 2205; ++i) early = std::max(early, std::fabs(d[2 * i]));
  EXPECT_GT(early, 0.02f);
}
