// The fonts of the generated data set: each loads from the "Fonts" folder with every
// letter the five languages need, kerning pairs that change widths, the outlined one drawn
// in two passes, and page pictures in the "Textures" folder of the font's page size.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/GWFont.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWTexture.h"
#include "tests/text/TextTestLoader.h"

using namespace GlimmerwickGfx;
using GlimmerwickFramework::GWFile;
using GlimmerwickFramework::GWFileSystem;

namespace {

uint32_t BigEndian32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

class GeneratedFonts : public testing::Test {
 protected:
  void SetUp() override {
    GWFileSystem::DeleteInstance();
    const std::string data = GW_TEST_DATA_DIR;
    GWFileSystem::Instance()->Mount("Fonts.pkg", data + "/Platform/Win32/Fonts", "Fonts", true);
    textures =
        GWFileSystem::Instance()->Mount("Textures.pkg", data + "/Platform/Win32/Textures", "Textures", true);
  }
  void TearDown() override {
    GWFileSystem::DeleteInstance();
    GWRenderer::DestroyInstance();
  }
  int textures = -1;
};

}  // namespace

TEST_F(GeneratedFonts, EveryFontLoadsWithItsLettersKerningAndPages) {
  // Every letter of English, Spanish, German, French and Italian, and their signs.
  const char* letters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,:;!?'\"()-+*/%&@#"
      "\xC3\xA1\xC3\xA9\xC3\xAD\xC3\xB3\xC3\xBA\xC3\xB1\xC3\x91\xC3\xBC\xC3\x9C\xC2\xBF\xC2\xA1"  // es
      "\xC3\xA4\xC3\xB6\xC3\x84\xC3\x96\xC3\x9F"                                                  // de
      "\xC3\xA0\xC3\xA2\xC3\xA7\xC3\x87\xC3\xA8\xC3\xAA\xC3\xAB\xC3\xAE\xC3\xAF\xC3\xB4\xC3\xB9\xC3\xBB"  // fr
      "\xC3\xBF\xC5\x93\xC5\x92\xC3\x89\xC3\x80\xC2\xAB\xC2\xBB"
      "\xC3\xAC\xC3\xB2\xC3\x88\xC3\x8C\xC3\x92\xC3\x99"  // it
      "\xE2\x80\x99\xE2\x80\xA6\xE2\x82\xAC";
  struct Expect {
    const char* file;
    bool twoPass;
  } fonts[] = {{"Body.fnt", false}, {"Small.fnt", false}, {"Title.fnt", true}};
  for (const Expect& e : fonts) {
    SCOPED_TRACE(e.file);
    TextTest::TextTestLoader loader;
    GWFont* font = new GWFont();
    font->owner = &loader;
    ASSERT_EQ(font->LoadBMFont(e.file), 0);
    EXPECT_EQ(font->twoPass, e.twoPass ? 1 : 0);
    EXPECT_GT(font->lineHeight, 8);
    EXPECT_GT(font->base, 4);
    EXPECT_LE(font->base, font->lineHeight);
    const uint32_t length = static_cast<uint32_t>(std::strlen(letters));
    for (uint32_t i = 0, next = 0; i < length; i = next) {
      const int32_t code = font->NextChar(letters, length, i, &next);
      const GWGlyph* g = font->GetGlyph(code);
      ASSERT_NE(g, nullptr) << "no glyph for " << code;
      if (code != ' ') {
        EXPECT_GT(g->width, 0) << code;
      }
      EXPECT_GT(g->xAdvance, 0) << code;
      EXPECT_LT(g->page, font->pages.size()) << code;
      EXPECT_LE(g->x + g->width, font->textureWidth) << code;
      EXPECT_LE(g->y + g->height, font->textureHeight) << code;
    }
    // Kerned pairs make words narrower than their letters.
    EXPECT_LT(font->MeasureWidth("AV", 0),
              font->GlyphOrFallback('A').xAdvance + font->GlyphOrFallback('V').xAdvance);
    EXPECT_LT(font->MeasureWidth("To", 0),
              font->GlyphOrFallback('T').xAdvance + font->GlyphOrFallback('o').xAdvance);

    // Each page is a picture of the page size in the "Textures" folder.
    ASSERT_FALSE(font->pages.empty());
    for (uint32_t p = 0; p < font->pages.size(); ++p) {
      ASSERT_NE(font->Page(p), nullptr) << p;
      const std::string& name = font->Page(p)->fileName;
      GWFile file;
      ASSERT_TRUE(file.OpenFromMount(textures, name)) << name;
      ASSERT_GE(file.size, 24u) << name;
      EXPECT_EQ(std::memcmp(file.image, "\x89PNG\r\n\x1a\n", 8), 0) << name;
      EXPECT_EQ(BigEndian32(file.image + 16), font->textureWidth) << name;
      EXPECT_EQ(BigEndian32(file.image + 20), font->textureHeight) << name;
    }
    GWRef::Release(font);
  }
}
