// Textures uploaded by SOIL into a real GL context under the X server: the sample data's
// PNGs and DDS (sizes, the DDS preferred to the PNG of its stem, rows flipped on upload),
// drawn on sprites the right way up, the renderer's bound-texture cache after an upload,
// damaged files, and the GL name given back.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTexture.h"
#include "engine/platform/GWFiles.h"
#include "game/shell/DataMounts.h"
#include "tests/material/ImageBytes.h"
#include "tests/support/GLFrameTest.h"

using namespace GlimmerwickGfx;
using GlimmerwickFramework::GWFileSystem;

namespace {

using GLTest::Colour;

#define EXPECT_COLOUR(c, R, G, B) EXPECT_COLOUR_NEAR(c, R, G, B, 3)

class TextureGL : public GLTest::GLFrameTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Open(1280, 720));
    GWFileSystem::Instance()->root = GW_TEST_DATA_DIR;
    Vulmoth::MountDataFolders();
    textures = GWFileSystem::Instance()->FindMountIndex("Textures");
    ASSERT_GE(textures, 0);
  }
  GWTexture* Loaded(const char* name) {
    GWTexture* t = Keep(new GWTexture());
    EXPECT_TRUE(t->Load(name, textures)) << name;
    return t;
  }
  // The texture's level 0 as GL holds it: rows from the bottom, RGBA.
  static std::vector<unsigned char> Texels(const GWTexture* t) {
    std::vector<unsigned char> texels(size_t(t->width) * t->height * 4);
    glBindTexture(GL_TEXTURE_2D, t->glName);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return texels;
  }
  static Colour Texel(const std::vector<unsigned char>& texels, const GWTexture* t, uint32_t x, uint32_t y) {
    const unsigned char* p = &texels[(size_t(y) * t->width + x) * 4];
    return {p[0], p[1], p[2]};
  }
  // A sprite over layout pixels [x0, x1) x [y0, y1) showing the texture in white.
  GWSprite2D* Sprite(float x0, float y0, float x1, float y1, GWTexture* texture) {
    GWFixedMaterial* m = Flat(1.0f, 1.0f, 1.0f);
    m->SetTexture(0, texture);
    return GLFrameTest::Sprite(x0, y0, x1, y1, m);
  }

  int textures = -1;
};

}  // namespace

TEST_F(TextureGL, APngOf256By128HasItsSizesAndIsStoredBottomRowFirst) {
  GWTexture* t = Loaded("SampleQuadrants.png");
  ASSERT_NE(t->glName, 0u);
  EXPECT_EQ(glIsTexture(t->glName), GL_TRUE);
  EXPECT_EQ(t->width, 256u);
  EXPECT_EQ(t->height, 128u);
  EXPECT_FLOAT_EQ(t->inverseWidth, 0.00390625f);
  EXPECT_FLOAT_EQ(t->inverseHeight, 0.0078125f);
  // The image's top row (red, green) is GL's last row: the upload flipped it.
  const auto texels = Texels(t);
  EXPECT_COLOUR(Texel(texels, t, 0, 0), 0, 0, 255);
  EXPECT_COLOUR(Texel(texels, t, 255, 0), 255, 255, 255);
  EXPECT_COLOUR(Texel(texels, t, 0, 127), 255, 0, 0);
  EXPECT_COLOUR(Texel(texels, t, 255, 127), 0, 255, 0);
  GLint wrap = 0;
  glBindTexture(GL_TEXTURE_2D, t->glName);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
  glBindTexture(GL_TEXTURE_2D, 0);
  EXPECT_EQ(wrap, GL_REPEAT);
}

TEST_F(TextureGL, TheDdsIsPreferredToThePngOfItsStem) {
  // SampleBanner.png is a 32 x 16 cyan image; the DDS beside it is 64 x 32, compressed.
  GWTexture* t = Loaded("SampleBanner.png");
  ASSERT_NE(t->glName, 0u);
  EXPECT_EQ(t->width, 64u);
  EXPECT_EQ(t->height, 32u);
  GLint compressed = 0, levelOneWidth = 0;
  glBindTexture(GL_TEXTURE_2D, t->glName);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_COMPRESSED, &compressed);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &levelOneWidth);
  glBindTexture(GL_TEXTURE_2D, 0);
  EXPECT_EQ(compressed, GL_TRUE);
  EXPECT_EQ(levelOneWidth, 32);  // its mip levels came with it
  // Stored bottom row first, the DDS shows yellow above magenta like a flipped PNG would.
  const auto texels = Texels(t);
  EXPECT_COLOUR(Texel(texels, t, 3, 3), 255, 0, 255);
  EXPECT_COLOUR(Texel(texels, t, 60, 28), 255, 255, 0);
}

TEST_F(TextureGL, TexturesOnSpritesShowTheirCornersTheRightWayUp) {
  GWTexture* quadrants = Loaded("SampleQuadrants.png");
  GWTexture* odd = Loaded("SampleOddRGB.png");  // 37 x 19 RGB: rows not a multiple of 4 bytes
  GWTexture* banner = Loaded("SampleBanner.png");
  EXPECT_EQ(odd->width, 37u);
  EXPECT_EQ(odd->height, 19u);
  const float black[4] = {0, 0, 0, 1};
  r->BeginFrame(black);
  std::vector<GWNode*> list = {Sprite(100, 100, 356, 228, quadrants), Sprite(500, 100, 685, 195, odd),
                               Sprite(100, 350, 228, 414, banner)};
  r->Draw2DNodes(0, list.data(), static_cast<uint32_t>(list.size()), false);
  EXPECT_COLOUR(AtLayout(110, 110), 255, 0, 0);
  EXPECT_COLOUR(AtLayout(346, 110), 0, 255, 0);
  EXPECT_COLOUR(AtLayout(110, 218), 0, 0, 255);
  EXPECT_COLOUR(AtLayout(346, 218), 255, 255, 255);
  EXPECT_COLOUR(AtLayout(510, 105), 255, 0, 0);
  EXPECT_COLOUR(AtLayout(675, 105), 0, 255, 0);
  EXPECT_COLOUR(AtLayout(510, 190), 0, 0, 255);
  EXPECT_COLOUR(AtLayout(675, 190), 255, 255, 255);
  EXPECT_COLOUR(AtLayout(110, 360), 255, 255, 0);
  EXPECT_COLOUR(AtLayout(218, 404), 255, 0, 255);
}

TEST_F(TextureGL, AnUploadLeavesTheRenderersBoundTextureRight) {
  GWTexture* first = Loaded("SampleStone.png");
  r->BindTexture(first);
  GWTexture* second = Loaded("SampleGlow.png");
  ASSERT_NE(second->glName, 0u);
  // SOIL bound the new texture; the renderer must not take `first` for bound.
  r->BindTexture(first);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), first->glName);
  GLint unpack = 0;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
  EXPECT_EQ(unpack, 4);
}

TEST_F(TextureGL, DamagedFilesFailAndDeletingGivesTheNameBack) {
  std::string pattern = testing::TempDir() + "texture_gl_damaged_XXXXXX";
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string folder = pattern;
  std::ofstream(folder + "/Garbage.png", std::ios::binary) << ImageBytes::PngWithData(8, 8, "not a zlib stream");
  // Chunks and CRCs whole, deflated pixels damaged: the case an old decoder aborts on.
  std::ifstream sample(std::string(GW_TEST_DATA_DIR) + "/Platform/Win32/Textures/SampleOddRGB.png", std::ios::binary);
  const std::string deflated((std::istreambuf_iterator<char>(sample)), {});
  std::ofstream(folder + "/Damaged.png", std::ios::binary) << ImageBytes::WithDamagedPixels(deflated);
  std::string dds = ImageBytes::Dds(16, 16, 0, "DXT1", false, '\x55');
  std::ofstream(folder + "/Half.dds", std::ios::binary) << dds.substr(0, dds.size() - 1);
  std::ofstream(folder + "/Whole.dds", std::ios::binary) << dds;
  const int mount = GWFileSystem::Instance()->Mount(nullptr, folder, "Damaged", true);
  for (const char* name : {"Garbage.png", "Damaged.png", "Half.dds"}) {
    GWTexture t;
    EXPECT_FALSE(t.Load(name, mount)) << name;
    EXPECT_EQ(t.glName, 0u) << name;
  }
  GWTexture* whole = new GWTexture();
  ASSERT_TRUE(whole->Load("Whole.dds", mount));
  const uint32_t name = whole->glName;
  EXPECT_EQ(glIsTexture(name), GL_TRUE);
  GWRef::Release(whole);
  EXPECT_EQ(glIsTexture(name), GL_FALSE);
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
