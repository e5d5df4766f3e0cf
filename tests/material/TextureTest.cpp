// Textures without a display: the names tried for a texture, the structure checks of DDS
// and PNG files, and Load over temporary mounts (a package and a loose folder) with a
// fake uploader that records what reached it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/framework/GWDataReport.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWTexture.h"
#include "engine/gfx/GWTextureImage.h"
#include "engine/gfx/GWTextureUploader.h"
#include "engine/platform/GWFiles.h"
#include "tests/material/ImageBytes.h"

using namespace GlimmerwickGfx;
using GlimmerwickFramework::GWFileSystem;

namespace {

bool CheckDds(const std::string& d, GWImageInfo& info) {
  return GWCheckDDS(reinterpret_cast<const uint8_t*>(d.data()), static_cast<uint32_t>(d.size()), info);
}
bool CheckPng(const std::string& p, GWImageInfo& info) {
  return GWCheckPNG(reinterpret_cast<const uint8_t*>(p.data()), static_cast<uint32_t>(p.size()), info);
}

// Records every upload: a DDS by the first byte of its blocks, decoded pixels by the
// picture's first bytes up to a zero (the marker the PNG was built with).
class FakeUploader : public GWTextureUploader {
 public:
  // Installs itself for its own lifetime and puts the earlier uploader back on destruction. As a
  // member of the fixture it is made anew for each test, so the records and the names start over.
  FakeUploader() { previous_ = GWSetTextureUploader(this); }
  ~FakeUploader() override { GWSetTextureUploader(previous_); }
  uint32_t UploadDDS(const uint8_t* data, uint32_t) override {
    // The blocks begin at byte 128, after the 4 byte magic and the 124 byte header. The call is
    // recorded before the answer is chosen, so a refused DDS still appears in the list.
    uploads.push_back("DDS " + std::string(reinterpret_cast<const char*>(data) + 128, 1));
    // Either flag gives 0, the answer for a failed upload. Otherwise names count up from 100.
    return fail || refuseDds ? 0 : next++;
  }
  uint32_t UploadPixels(const GWDecodedImage& image, uint32_t flags) override {
    const std::string bytes(image.pixels.begin(), image.pixels.end());
    // Only the exact pair of repeat and flip is labelled "PNG "; other flags give "pixels ". When
    // the picture has no zero byte, find returns npos and the whole picture is recorded.
    uploads.push_back((flags == (GW_UPLOAD_REPEAT | GW_UPLOAD_FLIP) ? "PNG " : "pixels ") +
                      bytes.substr(0, bytes.find('\0')));
    return fail ? 0 : next++;
  }
  std::vector<std::string> uploads;
  uint32_t next = 100;
  bool fail = false;
  bool refuseDds = false;  // as a context without the DDS file's format

 private:
  GWTextureUploader* previous_ = nullptr;
};

// A mount "TestTextures" over a fresh folder with a package "Tex.pkg" in it.
class TextureLoad : public testing::Test {
 protected:
  void SetUp() override {
    // A folder of this run's own: other runs of these tests may share the temporary folder.
    std::string pattern = testing::TempDir() + "texture_load_XXXXXX";
    // mkdtemp replaces the X's in the string itself, so root can only be taken from it afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    // The mount covers a subfolder and not root, which leaves room for a file that exists but lies
    // outside the mount.
    folder = root + "/Textures";
    GlimmerwickPlatform::GWCreateFolder(folder);
  }
  void TearDown() override {
    // The file system is a singleton, so its mounts would otherwise carry over into the next test.
    // They go before the folder they point at is removed.
    GWFileSystem::DeleteInstance();
    std::error_code ec;
    // The overload with an error code does not throw, so a failed clean-up does not fail the test.
    std::filesystem::remove_all(root, ec);
  }
  void Loose(const std::string& name, const std::string& bytes) {
    std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  // Writes Tex.pkg as a zip archive, replacing an earlier one. Call it before Mount, so that the
  // package is there when the mount is made.
  void Package(const std::vector<std::pair<std::string, std::string>>& entries) {
    const std::string path = folder + "/Tex.pkg";
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(za, nullptr);
    for (const auto& [name, data] : entries) {
      // The last argument 0 leaves the buffer with the caller. libzip reads it only in zip_close,
      // so the entries must stay alive until then; they do, as the parameter outlives the call.
      zip_source_t* src = zip_source_buffer(za, data.data(), data.size(), 0);
      ASSERT_GE(zip_file_add(za, name.c_str(), src, 0), 0);
    }
    ASSERT_EQ(zip_close(za), 0);
  }
  // Tests that never call Package mount the same way and are served from the loose files alone.
  int Mount() { return GWFileSystem::Instance()->Mount("Tex.pkg", folder, "TestTextures", true); }

  std::string root, folder;
  FakeUploader uploader;
};

}  // namespace

TEST(TextureCrc, KnownValues) {
  const std::string check = "123456789";
  // 0xCBF43926 is the usual check value of CRC-32 for these nine digits. The second value is the
  // CRC that closes a PNG, since its IEND chunk has no data and the CRC covers the type alone.
  EXPECT_EQ(GWCrc32(reinterpret_cast<const uint8_t*>(check.data()), 9), 0xCBF43926u);
  EXPECT_EQ(GWCrc32(reinterpret_cast<const uint8_t*>("IEND"), 4), 0xAE426082u);
}

// A name is cut at the known extension found in it, and each offered extension is then put on the
// stem in the order offered. Case does not matter, and .pvr is recognised for the cut although it
// is not offered. A name with no known extension gives no candidates at all.
TEST(TextureNames, CandidatesFollowTheExtensionListAndCutTheTail) {
  const std::vector<std::string> offered = {".dds", ".png"};
  using F = GWTextureFormat;
  const struct {
    const char* name;
    std::vector<std::pair<std::string, F>> want;
  } kCases[] = {
      {"stem.png", {{"stem.dds", F::DDS}, {"stem.png", F::PNG}}},
      {"stem.PNG", {{"stem.dds", F::DDS}, {"stem.png", F::PNG}}},
      {"stem.dds", {{"stem.dds", F::DDS}, {"stem.png", F::PNG}}},
      {"ui/stem.pvr", {{"ui/stem.dds", F::DDS}, {"ui/stem.png", F::PNG}}},
      // The extension in the middle wins and the rest of the name is dropped.
      {"stem.png.bak", {{"stem.dds", F::DDS}, {"stem.png", F::PNG}}},
      // ".png" is looked for before ".dds", wherever each stands.
      {"a.dds.png", {{"a.dds.dds", F::DDS}, {"a.dds.png", F::PNG}}},
      {"stem.bmp", {}},
      {"stem", {}},
      {"", {}},
  };
  for (const auto& c : kCases) {
    std::vector<std::pair<std::string, F>> got;
    for (const GWTextureCandidate& k : GWTextureCandidates(c.name, offered))
      got.emplace_back(k.fileName, k.format);
    EXPECT_EQ(got, c.want) << c.name;
  }
  // An offered extension without a loader is tried as nothing.
  const auto odd = GWTextureCandidates("x.png", {".etc"});
  // The .png is cut off as usual and .etc takes its place; the candidate stays in the list, with
  // format None.
  ASSERT_EQ(odd.size(), 1u);
  EXPECT_EQ(odd[0].fileName, "x.etc");
  EXPECT_EQ(odd[0].format, F::None);
}

TEST(TextureNames, TheRenderersExtensionsInItsOrder) {
  EXPECT_EQ(GWTextureExtensions(), (std::vector<std::string>{".dds", ".png"}));
  // The list must be the same before a renderer exists and after one is made, so names can be
  // worked out without a display.
  GWRenderer::Instance();
  EXPECT_EQ(GWTextureExtensions(), (std::vector<std::string>{".dds", ".png"}));
  GWRenderer::DestroyInstance();
}

TEST(TextureImage, DdsHeaderAndSizesAreChecked) {
  using ImageBytes::Dds;
  // 64 x 32 halves through 32, 16, 8, 4 and 2 down to 1, which makes seven levels with the first.
  // Seven is therefore accepted below and eight refused.
  std::string mipBomb = Dds(64, 32, 7);
  // Byte 28 holds the mip count. A count this large has to be refused by comparing it with the
  // sides, before it drives a loop or a size sum.
  ImageBytes::PutLE32(mipBomb, 28, 0xFFFFFFFFu);
  std::string notDds = Dds(8, 8, 0);
  notDds[0] = 'X';
  std::string shortHeader = Dds(8, 8, 0);
  ImageBytes::PutLE32(shortHeader, 4, 100);
  std::string noTextureCap = Dds(8, 8, 0);
  ImageBytes::PutLE32(noTextureCap, 108, 0);
  std::string cubeMap = Dds(8, 8, 0);
  // The cube map bit together with the bits of its six faces, in the second caps word.
  ImageBytes::PutLE32(cubeMap, 112, 0x200 | 0xFC00);
  std::string noWidthFlag = Dds(8, 8, 0);
  // The flags name caps, height and pixel format but leave out width (0x4), so the width field may
  // not be relied on although it is filled in.
  ImageBytes::PutLE32(noWidthFlag, 8, 0x1 | 0x2 | 0x1000);
  const struct {
    const char* what;
    std::string bytes;
    bool ok;
    uint32_t w, h, levels;
  } kCases[] = {
      {"DXT1 with its seven levels", Dds(64, 32, 7), true, 64, 32, 7},
      {"DXT5 without mips", Dds(16, 16, 0, "DXT5"), true, 16, 16, 1},
      {"DXT3 of 5 x 3 (partial blocks)", Dds(5, 3, 0, "DXT3"), true, 5, 3, 1},
      {"RGB", Dds(7, 5, 0, ""), true, 7, 5, 1},
      {"RGBA", Dds(7, 5, 3, "", true), true, 7, 5, 3},
      {"one byte short", Dds(64, 32, 7, "DXT1", false, 'M', 1), false, 0, 0, 0},
      {"RGBA one byte short", Dds(7, 5, 0, "", true, 'M', 1), false, 0, 0, 0},
      {"more levels than the sides halve to", Dds(64, 32, 8), false, 0, 0, 0},
      {"a mip count in the billions", mipBomb, false, 0, 0, 0},
      {"width 0", Dds(0, 8, 0), false, 0, 0, 0},
      {"wider than the largest side", Dds(8193, 4, 0), false, 0, 0, 0},
      {"an unknown code", Dds(8, 8, 0, "ATI2"), false, 0, 0, 0},
      {"no magic", notDds, false, 0, 0, 0},
      {"header size not 124", shortHeader, false, 0, 0, 0},
      {"no texture cap", noTextureCap, false, 0, 0, 0},
      {"no width flag", noWidthFlag, false, 0, 0, 0},
      {"a cube map", cubeMap, false, 0, 0, 0},
      {"shorter than a header", std::string("DDS ", 4), false, 0, 0, 0},
  };
  // A file without mips counts as one level. Compressed sizes go by whole 4 x 4 blocks, so 5 x 3
  // needs two blocks. The last argument of Dds cuts that many bytes off the end, and even one
  // missing byte must be refused.
  for (const auto& c : kCases) {
    GWImageInfo info;
    EXPECT_EQ(CheckDds(c.bytes, info), c.ok) << c.what;
    // For a refused file only the answer is checked, not what info holds.
    if (!c.ok) continue;
    EXPECT_EQ(info.width, c.w) << c.what;
    EXPECT_EQ(info.height, c.h) << c.what;
    EXPECT_EQ(info.mipLevels, c.levels) << c.what;
  }
  GWImageInfo info;
  // No data with size 0 is refused without being read.
  EXPECT_FALSE(GWCheckDDS(nullptr, 0, info));
}

TEST(TextureImage, PngStructureIsChecked) {
  using namespace ImageBytes;
  const std::string iend = Chunk("IEND", "");
  // These bytes are no zlib stream, yet files built with them pass below: this check covers the
  // signature, the header fields, the chunk lengths and the CRCs, and leaves the compressed pixels
  // to the decoder.
  const std::string idat = Chunk("IDAT", "pixels");
  std::string badCrc = Png(4, 4);
  badCrc[40] ^= 1;  // inside the IDAT's CRC
  std::string pastEnd = Png(4, 4);
  // Lengths are big-endian. The signature takes 8 bytes and the IHDR chunk 25, so the IDAT's
  // length is bytes 33 to 36, and changing its low byte makes it claim 127 bytes, more than this
  // small file has left.
  pastEnd[36] = 0x7F;  // the IDAT's length
  std::string bigLength = Signature() + Ihdr(4, 4);
  bigLength[8] = '\xFF';  // IHDR length 0xFF00000D
  const struct {
    const char* what;
    std::string bytes;
    bool ok;
  } kCases[] = {
      {"whole", Png(256, 128), true},
      {"RGB of 16 bits", Signature() + Ihdr(3, 3, 16, 2) + idat + iend, true},
      {"palette of 4 bits, interlaced", Signature() + Ihdr(3, 3, 4, 3, 1) + idat + iend, true},
      {"chunks after the IDAT", Signature() + Ihdr(3, 3) + idat + Chunk("tEXt", "a\0b") + iend, true},
      {"no signature", Png(4, 4).substr(1), false},
      {"IHDR not first", Signature() + idat + Ihdr(4, 4) + iend, false},
      {"IHDR too short", Signature() + Chunk("IHDR", std::string(12, '\1')) + idat + iend, false},
      {"width 0", Signature() + Ihdr(0, 4) + idat + iend, false},
      {"taller than the largest side", Signature() + Ihdr(4, 8193) + idat + iend, false},
      {"RGB of 4 bits", Signature() + Ihdr(4, 4, 4, 2) + idat + iend, false},
      {"colour type 5", Signature() + Ihdr(4, 4, 8, 5) + idat + iend, false},
      {"interlace 2", Signature() + Ihdr(4, 4, 8, 6, 2) + idat + iend, false},
      {"damaged CRC", badCrc, false},
      {"chunk past the end", pastEnd, false},
      {"length past the end", bigLength, false},
      {"no IDAT", Signature() + Ihdr(4, 4) + iend, false},
      {"no IEND", Signature() + Ihdr(4, 4) + idat, false},
      {"cut in the IEND", Png(4, 4).substr(0, Png(4, 4).size() - 2), false},
      {"signature only", Signature(), false},
  };
  // Bit depth is judged together with colour type: 4 bits pass for a palette (type 3) but not for
  // RGB (type 2), which takes 8 or 16.
  for (const auto& c : kCases) {
    GWImageInfo info;
    EXPECT_EQ(CheckPng(c.bytes, info), c.ok) << c.what;
  }
  GWImageInfo info;
  ASSERT_TRUE(CheckPng(Png(256, 128), info));
  EXPECT_EQ(info.width, 256u);
  EXPECT_EQ(info.height, 128u);
}

namespace {
// Gives an empty string when the file cannot be opened, so a caller should check for that first.
std::string SampleTexture(const std::string& name) {
  std::ifstream in(std::string(GW_TEST_DATA_DIR) + "/Platform/Win32/Textures/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
bool Decode(const std::string& bytes, GWDecodedImage& image, bool dds) {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  const auto n = static_cast<uint32_t>(bytes.size());
  return dds ? GWDecodeDDS(p, n, image) : GWDecodePNG(p, n, image);
}
}  // namespace

TEST(TextureDecode, APngDecodesWholeOrNotAtAll) {
  using namespace ImageBytes;
  const std::string compressed = SampleTexture("SampleOddRGB.png");  // 37 x 19 RGB, deflated
  // Stops here if the sample is missing; otherwise the cases below would fail for a misleading
  // reason.
  ASSERT_FALSE(compressed.empty());
  // A 4 x 4 RGBA picture has rows of 17 bytes, a filter byte and 16 of pixels, so 68 in all. The
  // stream is cut to 40 bytes before it is wrapped in its chunk, so the fault lies in the stream
  // and not in the chunk.
  const std::string cutStream = PngWithData(4, 4, StoredZlib(std::string(17 * 4, '\0')).substr(0, 40));
  const struct {
    const char* what;
    std::string bytes;
    bool ok;
    uint32_t w, h, channels;
  } kCases[] = {
      {"stored RGBA", Png(3, 2, "abc"), true, 3, 2, 4},
      {"deflated RGB", compressed, true, 37, 19, 3},
      // Chunks and CRCs whole, the compressed pixels damaged: a decoder must say so.
      {"deflated, damaged pixels", WithDamagedPixels(compressed), false, 0, 0, 0},
      {"stored, damaged block header", WithDamagedPixels(Png(4, 4)), false, 0, 0, 0},
      {"not a zlib stream", PngWithData(8, 8, "not a zlib stream"), false, 0, 0, 0},
      {"a stream that ends early", cutStream, false, 0, 0, 0},
      {"no PNG at all", std::string("GIF89a"), false, 0, 0, 0},
  };
  for (const auto& c : kCases) {
    GWDecodedImage image;
    ASSERT_EQ(Decode(c.bytes, image, false), c.ok) << c.what;
    // Failed cases expect zeros, so these lines also check that a failed decode leaves no sizes
    // and no pixels behind. On success the rows are packed: 37 x 19 RGB gives 2109 bytes, with no
    // padding.
    EXPECT_EQ(image.width, c.w) << c.what;
    EXPECT_EQ(image.height, c.h) << c.what;
    EXPECT_EQ(image.channels, c.channels) << c.what;
    EXPECT_EQ(image.pixels.size(), size_t{c.w} * c.h * c.channels) << c.what;
  }
  GWDecodedImage image;
  ASSERT_TRUE(Decode(Png(3, 2, "abc"), image, false));
  EXPECT_EQ(std::string(image.pixels.begin(), image.pixels.begin() + 4), std::string("abc\0", 4));
}

TEST(TextureDecode, DdsBlocksAndPlainPixelsBecomeRgba) {
  using ImageBytes::Dds;
  using ImageBytes::PutLE32;
  // Reads four bytes a pixel from tightly packed rows, so it only suits images with 4 channels;
  // the loop checks that before using it.
  auto rgba = [](const GWDecodedImage& im, uint32_t x, uint32_t y) {
    const uint8_t* p = im.pixels.data() + (size_t{y} * im.width + x) * 4;
    return std::vector<int>{p[0], p[1], p[2], p[3]};
  };
  // DXT1, four colours: red (0xF800) and blue (0x001F); pixel i takes index i % 4.
  std::string dxt1 = Dds(4, 4, 0);
  // Stored low byte first, so the first colour is 0xF800 and the second 0x001F. The first being
  // greater selects the mode with four colours.
  PutLE32(dxt1, 128, 0x001FF800u);
  // 0xE4 is 11 10 01 00 in bits, and the lowest pair belongs to the leftmost pixel. Index 2 is two
  // thirds red and one third blue: 2 * 255 / 3 = 170 and 255 / 3 = 85.
  PutLE32(dxt1, 132, 0xE4E4E4E4u);  // indices 0, 1, 2, 3 in every row
  // DXT1, three colours and transparent black: c0 <= c1.
  std::string dxt1a = Dds(4, 4, 0);
  // The same two colours the other way round. With the first not greater than the second, index 3
  // means transparent black.
  PutLE32(dxt1a, 128, 0xF800001Fu);
  PutLE32(dxt1a, 132, 0xFFFFFFFFu);
  // DXT3: explicit 4-bit alphas (0x0 then 0xF), white colour block.
  std::string dxt3 = Dds(4, 4, 0, "DXT3", false, '\0');
  // The low four bits come first, so even pixels get alpha 0 and odd ones 15, which widens to 255.
  for (int i = 0; i < 8; ++i) dxt3[128 + i] = static_cast<char>(0xF0);
  // The colour block follows the 8 alpha bytes. Its first colour is white and its indices stay 0,
  // so the whole block is white.
  PutLE32(dxt3, 136, 0x0000FFFFu);
  // DXT5: alphas 255 and 0, interpolated; index 1 everywhere gives 0.
  std::string dxt5 = Dds(4, 4, 0, "DXT5", false, '\0');
  dxt5[128] = static_cast<char>(255);
  dxt5[129] = 0;
  // Read low byte first, 0x49 0x92 0x24 is 0x249249, which is eight groups of 001. Index 1 picks
  // the second alpha, 0.
  dxt5.replace(130, 6, "\x49\x92\x24\x49\x92\x24");  // sixteen 3-bit indices of 1
  PutLE32(dxt5, 136, 0x0000FFFFu);
  // Plain 24-bit pixels with masks blue-green-red; and RGBA with no masks named.
  std::string bgr = ImageBytes::WithMasks(Dds(2, 1, 0, "", false, '\0'), 0xFF0000, 0xFF00, 0xFF, 0);
  // Pixel 1 is the bytes 4, 5, 6, read as 0x060504. The masks take red 6, green 5 and blue 4 from
  // it, and with no alpha mask the alpha is 255.
  bgr.replace(128, 6, "\x01\x02\x03\x04\x05\x06");
  std::string plain = Dds(1, 1, 0, "", true, '\0');
  // Without named masks the bytes are taken as blue, green, red, alpha, so red comes out as 0x30
  // and blue as 0x10.
  plain.replace(128, 4, "\x10\x20\x30\x40");
  const struct {
    const char* what;
    std::string bytes;
    uint32_t x, y;
    std::vector<int> want;
  } kCases[] = {
      {"DXT1 first colour", dxt1, 0, 0, {255, 0, 0, 255}},
      {"DXT1 second colour", dxt1, 1, 0, {0, 0, 255, 255}},
      {"DXT1 two thirds", dxt1, 2, 3, {170, 0, 85, 255}},
      {"DXT1 transparent entry", dxt1a, 3, 3, {0, 0, 0, 0}},
      {"DXT3 alpha 0", dxt3, 0, 0, {255, 255, 255, 0}},
      {"DXT3 alpha 15", dxt3, 1, 0, {255, 255, 255, 255}},
      {"DXT5 alpha index 1", dxt5, 2, 2, {255, 255, 255, 0}},
      {"24 bits by their masks", bgr, 1, 0, {6, 5, 4, 255}},
      {"32 bits, the usual order", plain, 0, 0, {0x30, 0x20, 0x10, 0x40}},
  };
  for (const auto& c : kCases) {
    GWDecodedImage image;
    ASSERT_TRUE(Decode(c.bytes, image, true)) << c.what;
    EXPECT_EQ(image.channels, 4u) << c.what;
    EXPECT_EQ(rgba(image, c.x, c.y), c.want) << c.what;
  }
  // Sides that are no multiple of the block keep their own size; a file a byte short, or
  // with a mask wider than its pixels, gives nothing.
  GWDecodedImage image;
  ASSERT_TRUE(Decode(Dds(5, 3, 0, "DXT5"), image, true));
  EXPECT_EQ(image.pixels.size(), 5u * 3u * 4u);
  // The image still holds the 60 bytes of the decode above, so this also shows that a failure
  // empties what was there.
  EXPECT_FALSE(Decode(Dds(5, 3, 0, "DXT5", false, 'M', 1), image, true));
  EXPECT_TRUE(image.pixels.empty());
  // The red mask sits in bits 24 to 31, beyond a pixel of 24 bits.
  EXPECT_FALSE(Decode(ImageBytes::WithMasks(Dds(2, 2, 0, "", false), 0xFF000000u, 0, 0, 0), image, true));
}

TEST_F(TextureLoad, ADdsOfTheSameStemIsPreferredAndSizesComeFromItsHeader) {
  // The DDS lies in the package and the PNG loose in both spellings, so the PNG could be found if
  // it were tried. The single upload recorded below shows it was not.
  Package({{"Banner.dds", ImageBytes::Dds(64, 32, 7, "DXT1", false, 'D')}});
  Loose("Banner.PNG", ImageBytes::Png(32, 16, "png"));
  Loose("Banner.png", ImageBytes::Png(32, 16, "png"));
  const int mount = Mount();
  GWTexture* t = new GWTexture();
  ASSERT_TRUE(t->Load("Banner.PNG", mount));
  EXPECT_EQ(uploader.uploads, std::vector<std::string>{"DDS D"});
  EXPECT_EQ(t->width, 64u);
  EXPECT_EQ(t->height, 32u);
  EXPECT_EQ(t->inverseWidth, 1.0f / 64.0f);
  EXPECT_EQ(t->inverseHeight, 1.0f / 32.0f);
  EXPECT_EQ(t->glName, 100u);
  // The texture keeps the name it was asked for, not that of the file that was read.
  EXPECT_EQ(t->fileName, "Banner.PNG");
  // A reference to the live list, so the second count sees the removal. After the release t is
  // only compared as an address, never followed.
  const auto& list = GWTexture::LoadedTextures();
  EXPECT_EQ(std::count(list.begin(), list.end(), t), 1);
  GWRef::Release(t);
  EXPECT_EQ(std::count(list.begin(), list.end(), t), 0);
}

TEST_F(TextureLoad, APngAloneLoadsWithTheDecodedSize) {
  Loose("Quad.png", ImageBytes::Png(256, 128, "quad"));
  GWTexture t;
  ASSERT_TRUE(t.Load("Quad.png", Mount()));
  EXPECT_EQ(uploader.uploads, std::vector<std::string>{"PNG quad"});
  EXPECT_EQ(t.width, 256u);
  EXPECT_EQ(t.height, 128u);
  EXPECT_FLOAT_EQ(t.inverseWidth, 0.00390625f);
  EXPECT_FLOAT_EQ(t.inverseHeight, 0.0078125f);
  // Loading again keeps one entry in the list.
  ASSERT_TRUE(t.Load("Quad.png", Mount()));
  const auto& list = GWTexture::LoadedTextures();
  EXPECT_EQ(std::count(list.begin(), list.end(), &t), 1);
}

TEST_F(TextureLoad, ThePackageIsReadBeforeTheLooseFile) {
  // Both pictures have the same name and size and differ only in their marker, which tells which
  // one was uploaded.
  Package({{"Both.png", ImageBytes::Png(8, 8, "package")}});
  Loose("Both.png", ImageBytes::Png(8, 8, "loose"));
  Loose("LooseOnly.png", ImageBytes::Png(8, 8, "loose"));
  const int mount = Mount();
  GWTexture a, b;
  EXPECT_TRUE(a.Load("Both.png", mount));
  EXPECT_TRUE(b.Load("LooseOnly.png", mount));
  EXPECT_EQ(uploader.uploads, (std::vector<std::string>{"PNG package", "PNG loose"}));
}

TEST_F(TextureLoad, UnknownExtensionsAndNamesLeavingTheMountLoadNothing) {
  // The content is a good PNG, so only the extension can be the reason for refusing it.
  Loose("Picture.bmp", ImageBytes::Png(8, 8));
  // A good file really exists here, one level above the mount. The names below would reach it if a
  // path were followed, by either slash, through a subfolder or as an absolute path.
  std::ofstream(root + "/Outside.png", std::ios::binary) << ImageBytes::Png(8, 8, "outside");
  const int mount = Mount();
  for (const std::string& name :
       {std::string("Picture.bmp"), std::string("../Outside.png"), std::string("..\\Outside.png"),
        std::string("sub/../../Outside.png"), root + "/Outside.png", std::string("Missing.png")}) {
    GWTexture t;
    EXPECT_FALSE(t.Load(name, mount)) << name;
    EXPECT_EQ(t.glName, 0u) << name;
  }
  // No mount: nothing either.
  GWTexture t;
  // Neither -1 nor an index that was never given out may fall back to opening the path directly.
  EXPECT_FALSE(t.Load(root + "/Outside.png", -1));
  EXPECT_FALSE(t.Load("Outside.png", 42));
  EXPECT_TRUE(uploader.uploads.empty());
}

TEST_F(TextureLoad, DamagedFilesNeverReachTheDecoder) {
  const std::string png = ImageBytes::Png(16, 16, "good");
  std::string crc = png;
  // The file ends with 12 bytes of IEND, and the 4 before them are the IDAT's CRC. This byte lies
  // just before those, in the IDAT's data, so the stored CRC no longer matches.
  crc[crc.size() - 20] ^= 0x40;
  Loose("Truncated.png", png.substr(0, png.size() / 2));
  Loose("BadCrc.png", crc);
  Loose("Empty.png", "");
  // A damaged DDS falls back to the PNG of its stem.
  Loose("Fallback.dds", ImageBytes::Dds(64, 64, 7, "DXT1", false, 'D', 8));
  Loose("Fallback.png", ImageBytes::Png(16, 16, "fallback"));
  // 8192 is the largest side allowed, so the header passes and the refusal comes from the length:
  // such a picture needs 32 MiB of blocks and the file is one byte short.
  Package({{"Bomb.dds", ImageBytes::Dds(8192, 8192, 0, "DXT1", false, 'D', 1)}});
  const int mount = Mount();
  for (const char* name : {"Truncated.png", "BadCrc.png", "Empty.png", "Bomb.dds"}) {
    GWTexture t;
    EXPECT_FALSE(t.Load(name, mount)) << name;
  }
  // Checked before the fallback case, which does upload. Nothing here got as far as the uploader.
  EXPECT_TRUE(uploader.uploads.empty());
  GWTexture t;
  EXPECT_TRUE(t.Load("Fallback.png", mount));
  // The damaged DDS is missing from the list, so it was turned away before any upload was tried.
  EXPECT_EQ(uploader.uploads, std::vector<std::string>{"PNG fallback"});
}

TEST_F(TextureLoad, AFailedUploadIsAFailedLoad) {
  Loose("Any.png", ImageBytes::Png(4, 4));
  // The file is good and only the uploader answers 0. Load must then report failure, keep glName
  // at 0 and stay out of the list of loaded textures.
  uploader.fail = true;
  GWTexture t;
  EXPECT_FALSE(t.Load("Any.png", Mount()));
  EXPECT_EQ(t.glName, 0u);
  const auto& list = GWTexture::LoadedTextures();
  EXPECT_EQ(std::count(list.begin(), list.end(), &t), 0);
}

TEST_F(TextureLoad, ADdsTheContextRefusesIsDecodedAndUploadedAsPixels) {
  // 32 bit pixels without compression, 8 x 4 x 4 = 128 bytes, each of them 'D'. The order of the
  // channels therefore makes no difference to the record.
  Loose("Banner.dds", ImageBytes::Dds(8, 4, 0, "", true, 'D'));
  uploader.refuseDds = true;
  GWTexture t;
  ASSERT_TRUE(t.Load("Banner.png", Mount()));
  // 'D' in every byte, blue-green-red-alpha: the pixels are 'D' throughout, unflipped.
  EXPECT_EQ(uploader.uploads, (std::vector<std::string>{"DDS D", "pixels " + std::string(8 * 4 * 4, 'D')}));
  EXPECT_EQ(t.width, 8u);
  EXPECT_EQ(t.height, 4u);
}

TEST_F(TextureLoad, ADamagedOrMissingPictureIsAnEmptyTextureReportedOnce) {
  // The log is shared by the whole process, so entries from earlier tests would spoil the exact
  // comparison below.
  GlimmerwickFramework::GWClearDataReportLog();
  Loose("Damaged.png", ImageBytes::WithDamagedPixels(ImageBytes::Png(4, 4)));
  const int mount = Mount();
  // The second round fails in the same way but must add nothing to the log: two files loaded twice
  // leave two reports, in the order they first failed.
  for (int round = 0; round < 2; ++round) {
    for (const char* name : {"Damaged.png", "Missing.png"}) {
      GWTexture t;
      EXPECT_FALSE(t.Load(name, mount)) << name;
      EXPECT_EQ(t.glName, 0u) << name;
    }
  }
  EXPECT_TRUE(uploader.uploads.empty());
  std::vector<std::string> reports;
  // The reported file is the mount's name and the name asked for, and the reason tells a damaged
  // file from a missing one.
  for (const auto& r : GlimmerwickFramework::GWDataReportLog()) reports.push_back(r.file + ": " + r.why);
  EXPECT_EQ(reports, (std::vector<std::string>{"TestTextures/Damaged.png: damaged (its checks or its decoding failed)",
                                                "TestTextures/Missing.png: missing or unreadable"}));
  GlimmerwickFramework::GWClearDataReportLog();
}
