// Fonts named by the text panels of asset files: the loader makes each font once, loads it
// from the "Fonts" mount with its pages made through the same loader, and a panel naming
// no font, or a font file that is not there, ends up without glyphs to draw.
#include <gtest/gtest.h>

#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/AssetChunkWriter.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWFont.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/gfx/GWTexture.h"

using namespace GlimmerwickGfx;

TEST(AssetFonts, PanelsOfAnAssetFileGetTheirFontsLoadedOnce) {
  using GlimmerwickFramework::GWFileSystem;
  GWFileSystem::DeleteInstance();
  const std::string data = GW_TEST_DATA_DIR;
  GWFileSystem::Instance()->Mount("Fonts.pkg", data + "/Platform/Win32/Fonts", "Fonts", true);
  {
    AssetChunkWriter w;
    const GWMatrix44 identity;
    const char* fonts[] = {"Small.fnt", "Small.fnt", "Missing.fnt", ""};
    for (uint32_t i = 0; i < 4; ++i) {
      w.WriteObject(GW_TYPE_TEXT_PANEL_2D, 800 + i, 0, "label" + std::to_string(i), "NoName");
      w.WriteNode(0, identity, identity);
      w.WriteTextPanel(10.0f, GW_PANEL_CENTRED, fonts[i], "", "Text", nullptr);
    }
    AssetLoaderClass loader;
    GlimmerwickFramework::GWFile f;
    f.OpenMemory(w.Bytes().data(), static_cast<uint32_t>(w.Bytes().size()));
    AssetParseStats stats;
    AssetFileChunkFile::LoadOpenFile(&f, &loader, &stats);
    EXPECT_EQ(stats.damaged, 0u);
    EXPECT_EQ(stats.skipped, 0u);

    auto panel = [&](int i) {
      return dynamic_cast<GWTextPanel2D*>(
          loader.FindAsset(GW_TYPE_TEXT_PANEL_2D, ("label" + std::to_string(i)).c_str()));
    };
    ASSERT_NE(panel(0), nullptr);
    GWFont* small = panel(0)->font;
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->fileName, "Small.fnt");
    EXPECT_EQ(small->owner, &loader);
    EXPECT_FALSE(small->glyphs.empty());
    EXPECT_EQ(panel(1)->font, small);
    EXPECT_EQ(loader.GetCount(GW_TYPE_FONT), 2u);
    // Its pages are the loader's textures.
    ASSERT_FALSE(small->pages.empty());
    EXPECT_EQ(loader.FindAsset(GW_TYPE_TEXTURE, "Small_0.png"), small->Page(0));
    ASSERT_NE(panel(2)->font, nullptr);
    EXPECT_TRUE(panel(2)->font->glyphs.empty());
    EXPECT_EQ(panel(3)->font, nullptr);
  }
  GWFileSystem::DeleteInstance();
  GWRenderer::DestroyInstance();
}
