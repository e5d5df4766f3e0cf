// Reading binary BMFont files: the header, the five blocks and what each sets, the glyph
// lookup, and files whose blocks or counts do not fit (fonts come from outside).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/GWFont.h"
#include "engine/gfx/GWTexture.h"
#include "tests/text/BMFontBytes.h"
#include "tests/text/TextTestLoader.h"

using namespace GlimmerwickGfx;
using TextTest::BMFontBytes;

namespace {

// Glyphs for ' ', 'A', 'V' and the unknown-character record.
std::vector<TextTest::CharRecord> SomeChars() {
  return {{32, 0, 0, 0, 0, 0, 0, 6, 0, 15},
          {65, 10, 20, 8, 12, -3, 2, 9, 0, 4},
          {86, 30, 20, 8, 12, 1, -7, 9, 1, 8},
          {0xFFFFFFFFu, 50, 0, 7, 12, 0, 0, 8, 0, 2}};
}

int Load(GWFont& font, const BMFontBytes& b) { return font.LoadBMFontFromMemory(b.data(), b.size()); }

}  // namespace

TEST(FontFile, BadHeadersAreRefused) {
  const std::vector<std::vector<uint8_t>> headers = {
      {'B', 'M', 'F', 2}, {'B', 'M', 'F', 4}, {'B', 'M', 'X', 3}, {'B', 'M', 'F'}, {}};
  for (const auto& h : headers) {
    GWFont font;
    EXPECT_EQ(font.LoadBMFontFromMemory(h.data(), h.size()), -1) << h.size();
    EXPECT_TRUE(font.glyphs.empty());
  }
  // The header alone is a font without blocks.
  GWFont font;
  EXPECT_EQ(Load(font, BMFontBytes()), 0);
}

TEST(FontFile, BlocksSetTheCommonValuesGlyphsAndKerning) {
  BMFontBytes b;
  b.Info(2).Common(18, 14, 256, 128, 2).Chars(SomeChars()).Kerning({{65, 86, -2}, {65, 65, 1}, {70, 65, -4}});
  GWFont font;
  ASSERT_EQ(Load(font, b), 0);
  EXPECT_EQ(font.lineHeight, 18);
  EXPECT_EQ(font.base, 14);
  EXPECT_EQ(font.textureWidth, 256);
  EXPECT_EQ(font.textureHeight, 128);
  EXPECT_EQ(font.pages.size(), 2u);
  EXPECT_EQ(font.outline, 2u);
  EXPECT_EQ(font.twoPass, 1);
  // The id -1 record stays out of the table; offsets are tracked over every record.
  ASSERT_EQ(font.glyphs.size(), 3u);
  EXPECT_EQ(font.maxOffsetX, 3);
  EXPECT_EQ(font.maxOffsetY, 7);
  EXPECT_EQ(font.missingGlyph.width, 7);
  EXPECT_EQ(font.missingGlyph.channelMask, 0x100u);

  const GWGlyph* a = font.GetGlyph('A');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->x, 10);
  EXPECT_EQ(a->y, 20);
  EXPECT_EQ(a->width, 8);
  EXPECT_EQ(a->height, 12);
  EXPECT_EQ(a->xOffset, -3);
  EXPECT_EQ(a->yOffset, 2);
  EXPECT_EQ(a->xAdvance, 9);
  EXPECT_EQ(a->page, 0);
  EXPECT_EQ(a->channelMask, 0x1u);
  EXPECT_EQ(font.GetGlyph('V')->channelMask, 0x1000000u);
  EXPECT_EQ(font.GetGlyph('V')->page, 1);
  EXPECT_EQ(font.GetGlyph(' ')->channelMask, 0u);
  // Pairs attach to their first glyph; a pair whose first glyph is missing is dropped.
  EXPECT_EQ(GWFont::GetKerning(a, 'V'), -2);
  EXPECT_EQ(GWFont::GetKerning(a, 'A'), 1);
  EXPECT_EQ(GWFont::GetKerning(a, ' '), 0);
  EXPECT_EQ(font.GetGlyph('F'), nullptr);
  // Without outline the font is drawn in one pass.
  GWFont plain;
  ASSERT_EQ(Load(plain, BMFontBytes().Info(0).Common(18, 14, 256, 128, 1)), 0);
  EXPECT_EQ(plain.twoPass, 0);
}

TEST(FontFile, GlyphLookup) {
  GWFont empty;
  EXPECT_EQ(empty.GetGlyph('A'), nullptr);
  EXPECT_EQ(empty.GetGlyph(0), nullptr);
  EXPECT_EQ(empty.GlyphOrFallback('A').xAdvance, 0);

  // Listed out of order: the table is put in order for the binary search.
  std::vector<TextTest::CharRecord> chars = SomeChars();
  std::swap(chars[0], chars[2]);
  GWFont font;
  ASSERT_EQ(Load(font, BMFontBytes().Common(18, 14, 256, 128, 1).Chars(chars)), 0);
  EXPECT_EQ(font.glyphs.front().id, 32u);
  EXPECT_EQ(font.GetGlyph('V')->xOffset, 1);
  // Below 1: the first entry.
  EXPECT_EQ(font.GetGlyph(0), &font.glyphs.front().glyph);
  EXPECT_EQ(font.GetGlyph(-5), &font.glyphs.front().glyph);
  EXPECT_EQ(font.GetGlyph('B'), nullptr);
  EXPECT_EQ(font.GetGlyph(0x7FFFFFFF), nullptr);
  // Measuring takes the id -1 record for a code without glyph.
  EXPECT_EQ(font.GlyphOrFallback('B').width, 7);
}

TEST(FontFile, UnknownBlockStopsTheLoadKeepingWhatCameBefore) {
  BMFontBytes b;
  b.Common(18, 14, 256, 128, 1).Block(6, {1, 2, 3}).Chars(SomeChars());
  GWFont font;
  EXPECT_EQ(Load(font, b), -1);
  EXPECT_EQ(font.lineHeight, 18);
  EXPECT_TRUE(font.glyphs.empty());
  GWFont zero;
  EXPECT_EQ(Load(zero, BMFontBytes().Block(0, {})), -1);
}

TEST(FontFile, BlocksThatDoNotFitTheFileFailCleanly) {
  struct Case {
    const char* what;
    BMFontBytes bytes;
  };
  std::vector<Case> cases;
  {
    BMFontBytes b;
    b.Common(18, 14, 256, 128, 1).Chars(SomeChars());
    b.bytes[4 + 1 + 4 + 15 + 1] = 0xFF;  // the chars block's size field: 255 + ... bytes
    cases.push_back({"a block longer than the file", b});
  }
  cases.push_back(
      {"a huge block size", BMFontBytes().Common(18, 14, 256, 128, 1).Block(4, {1, 2}, 0xFFFFFFF0u)});
  {
    BMFontBytes b;
    b.Common(18, 14, 256, 128, 1).bytes.push_back(4);
    b.bytes.push_back(20);  // a block header cut off after two of its five bytes
    cases.push_back({"a cut block header", b});
  }
  cases.push_back(
      {"a common block too short", BMFontBytes().Info(0).Common(18, 14, 256, 128, 1).Block(2, {1, 0, 2})});
  cases.push_back({"an info block too short", BMFontBytes().Common(18, 14, 256, 128, 1).Block(1, {0, 0, 0})});
  for (Case& c : cases) {
    GWFont font;
    EXPECT_EQ(Load(font, c.bytes), -1) << c.what;
    EXPECT_EQ(font.lineHeight, 18) << c.what;
    EXPECT_TRUE(font.glyphs.empty()) << c.what;
  }
  // Records are counted by whole records: trailing bytes of a block are not a record.
  std::vector<uint8_t> partial(20 + 7, 0);
  partial[0] = 'A';
  GWFont font;
  EXPECT_EQ(Load(font, BMFontBytes().Block(4, partial)), 0);
  EXPECT_EQ(font.glyphs.size(), 1u);
}

TEST(FontFile, PagesAreTexturesMadeByTheOwnerLoader) {
  TextTest::TextTestLoader loader;
  GWFont* font = new GWFont();
  font->owner = &loader;
  BMFontBytes b;
  // Names before the common block are kept; names past its page count have no page; a
  // name that climbs out of its mount and an empty one make no texture.
  b.Pages({"Body_0.png", "", "../../secret.png"}).Common(18, 14, 256, 128, 4).Pages({"A_0.png", "A_1.png"});
  ASSERT_EQ(font->LoadBMFontFromMemory(b.data(), b.size()), 0);
  ASSERT_EQ(font->pages.size(), 4u);
  EXPECT_EQ(loader.created, (std::vector<std::string>{"5 Body_0.png", "5 A_0.png", "5 A_1.png"}));
  ASSERT_NE(font->Page(0), nullptr);
  EXPECT_EQ(font->Page(0)->fileName, "A_0.png");
  EXPECT_EQ(font->Page(1)->fileName, "A_1.png");
  EXPECT_EQ(font->Page(2), nullptr);
  EXPECT_EQ(font->Page(3), nullptr);
  EXPECT_EQ(font->Page(99), nullptr);
  // The font holds a reference of its own on each page besides the loader's.
  EXPECT_EQ(font->Page(0)->referenceCount, 2);

  GWFont* extra = new GWFont();
  extra->owner = &loader;
  BMFontBytes more;
  more.Common(18, 14, 256, 128, 1).Pages({"B_0.png", "B_1.png"});
  ASSERT_EQ(extra->LoadBMFontFromMemory(more.data(), more.size()), 0);
  EXPECT_EQ(extra->pages.size(), 1u);
  EXPECT_EQ(loader.created.back(), "5 B_0.png");
  GWRef::Release(extra);
  GWRef::Release(font);
}

TEST(FontFile, LoadReadsTheFontsMountAndAMissingFileIsAnEmptyFont) {
  using GlimmerwickFramework::GWFileSystem;
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(GW_TEST_BINARY_DIR) / "font_mount";
  fs::create_directories(dir);
  BMFontBytes b;
  b.Common(21, 17, 64, 64, 1).Chars(SomeChars());
  {
    std::ofstream out(dir / "Small.fnt", std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  GWFileSystem::DeleteInstance();
  GWFileSystem::Instance()->Mount(nullptr, dir.string(), "Fonts", true);
  GWFont font;
  EXPECT_EQ(font.LoadBMFont("Small.fnt"), 0);
  EXPECT_EQ(font.lineHeight, 21);
  EXPECT_EQ(font.glyphs.size(), 3u);
  // Loading again starts from an empty font.
  EXPECT_EQ(font.LoadBMFont("Missing.fnt"), 0);
  EXPECT_TRUE(font.glyphs.empty());
  EXPECT_EQ(font.LoadBMFont("../font_mount/Small.fnt"), 0);
  EXPECT_TRUE(font.glyphs.empty());
  GWFileSystem::DeleteInstance();
  // Without a "Fonts" mount the name is the path.
  EXPECT_EQ(font.LoadBMFont((dir / "Small.fnt").string().c_str()), 0);
  EXPECT_EQ(font.glyphs.size(), 3u);
}
