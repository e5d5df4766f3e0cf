// The binary encodings against hand-written bytes, and reads at and past the end.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/framework/GWFile.h"
#include "engine/gfx/GWMatrix44.h"

using GlimmerwickFramework::GWFile;

namespace {
std::string TempPath(const char* name) { return testing::TempDir() + name; }
std::vector<uint8_t> Slurp(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

TEST(FileEncoding, StringsCountTheirTerminator) {
  const std::string path = TempPath("strings.bin");
  {
    GWFile f;
    ASSERT_TRUE(f.OpenWrite(path, 0, -1));
    f.WriteString("abc");
    f.WriteString("");
    f.WriteU16(0xBEEF);
    EXPECT_EQ(f.ok, 1u);
  }
  const std::vector<uint8_t> expected = {4, 0, 0, 0, 'a', 'b', 'c', 0, 1, 0, 0, 0, 0, 0xEF, 0xBE};
  EXPECT_EQ(Slurp(path), expected);

  // A stored length of 0 reads back empty and consumes only its four bytes.
  const uint8_t empty[] = {0, 0, 0, 0, 7};
  GWFile r;
  r.OpenMemory(empty, sizeof empty);
  std::string s = "x";
  r.ReadStdString(s);
  EXPECT_EQ(s, "");
  EXPECT_EQ(r.position, 4u);
  EXPECT_EQ(r.ReadU8(), 7);

  GWFile back;
  ASSERT_TRUE(back.OpenRead(path, GWFile::kWholeFile, -1));
  back.ReadStdString(s);
  EXPECT_EQ(s, "abc");
  std::remove(path.c_str());
}

TEST(FileEncoding, OkDropsAtTheEndAndReadsNeverPassIt) {
  const uint8_t bytes[12] = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0};
  GWFile f;
  f.OpenMemory(bytes, sizeof bytes);
  EXPECT_EQ(f.ReadU32(), 1u);
  EXPECT_EQ(f.ok, 4u);
  f.ReadU32();
  EXPECT_EQ(f.ReadU32(), 3u);
  EXPECT_EQ(f.ok, 0u);
  EXPECT_EQ(f.position, 12u);
  // Past the end: zeros, ok 0, nothing read beyond the image (ASan watches).
  EXPECT_EQ(f.ReadU32(), 0u);
  EXPECT_EQ(f.ok, 0u);
  EXPECT_EQ(f.position, 12u);

  const uint8_t partial[] = {0x34, 0x12};
  GWFile p;
  p.OpenMemory(partial, sizeof partial);
  EXPECT_EQ(p.ReadU32(), 0x1234u);  // the bytes there, zeros for the rest
  EXPECT_EQ(p.ok, 0u);
}

TEST(FileEncoding, DamagedStringLengths) {
  // A length far beyond the image: no allocation of it, an empty string, ok 0.
  const uint8_t huge[] = {0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b'};
  GWFile f;
  f.OpenMemory(huge, sizeof huge);
  std::string s = "keep";
  f.ReadStdString(s);
  EXPECT_EQ(s, "");
  EXPECT_EQ(f.ok, 0u);

  // A string longer than the caller's buffer is cut to fit and the rest skipped.
  const uint8_t longer[] = {6, 0, 0, 0, 'h', 'e', 'l', 'l', 'o', 0, 9};
  GWFile g;
  g.OpenMemory(longer, sizeof longer);
  char buf[4];
  g.ReadString(buf, sizeof buf);
  EXPECT_STREQ(buf, "hel");
  EXPECT_EQ(g.ReadU8(), 9);
}

TEST(FileEncoding, MatricesAreStoredColumnByColumn) {
  GlimmerwickGfx::GWMatrix44 m;
  for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(i + 1);
  const std::string path = TempPath("matrix.bin");
  {
    GWFile f;
    ASSERT_TRUE(f.OpenWrite(path, 0, -1));
    f.WriteMatrix(m.m);
  }
  const std::vector<uint8_t> bytes = Slurp(path);
  ASSERT_EQ(bytes.size(), 64u);
  // The first stored floats are m[0], m[4], m[8], m[12]: 1, 5, 9, 13.
  const float expected[4] = {1.0f, 5.0f, 9.0f, 13.0f};
  for (int i = 0; i < 4; ++i) {
    float v;
    std::memcpy(&v, bytes.data() + 4 * i, 4);
    EXPECT_EQ(v, expected[i]) << i;
  }
  GWFile r;
  r.OpenMemory(bytes.data(), static_cast<uint32_t>(bytes.size()));
  GlimmerwickGfx::GWMatrix44 back;
  r.ReadMatrix(back.m);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(back.m[i], m.m[i]) << i;
  std::remove(path.c_str());
}

TEST(FileEncoding, NamesNeverLeaveTheirMount) {
  for (const char* bad : {"../x", "a/../../b", "/etc/passwd", "..", "a\\..\\b", ""})
    EXPECT_FALSE(GWFile::IsSafeName(bad)) << bad;
  for (const char* good : {"a.json", "Units/Soldier.json", "a..b", ".hidden", "x/..y"})
    EXPECT_TRUE(GWFile::IsSafeName(good)) << good;
}
