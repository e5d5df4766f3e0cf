// The generated 2D screen loaded from the sample data and drawn by the renderer's 2D pass
// in a 1024 x 600 window (one window pixel a layout pixel): each sprite covers the layout
// rectangle its scene source gives, and nothing else is drawn. The picture is written to
// the build folder (TestScreen.png) to be looked at.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/platform/GWWindow.h"
#include "game/shell/DataMounts.h"

using namespace GlimmerwickGfx;

namespace {

struct Rect {
  const char* name;
  int x0, y0, x1, y1;  // layout pixels from the top left, end exclusive
};

// As data/packages/Assets/TestScreen.scene.json places them.
const Rect kSprites[] = {
    {"test_screen_title_bar", 112, 40, 912, 120},
    {"test_screen_picture", 312, 180, 712, 420},
    {"test_screen_continue_button", 112, 480, 412, 560},
    {"test_screen_back_button", 612, 480, 912, 560},
};

int Brightness(int x, int y) {
  unsigned char p[4] = {};
  glReadBuffer(GL_BACK);
  glReadPixels(x, 599 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return (p[0] + p[1] + p[2]) / 3;
}

}  // namespace

TEST(ScreenGL, TheGeneratedScreenDrawsWhereItsSourcePlacesIt) {
  GlimmerwickFramework::GWFileSystem::DeleteInstance();
  GlimmerwickFramework::GWFileSystem::Instance()->root = GW_TEST_DATA_DIR;
  Vulmoth::MountDataFolders();
  GWRenderer* r = GWRenderer::Instance();
  r->SetFullScreen(false);
  ASSERT_TRUE(r->Init(1024, 600, 1024, 600, 512.0f, 300.0f, 10.0f));
  {
    AssetLoaderClass loader;
    ASSERT_TRUE(AssetFileChunkFile::LoadAsset(r, "TestScreen.gfxMob", &loader));
    std::vector<GWNode*> nodes;
    for (uint32_t i = 0; i < loader.GetCount(GW_TYPE_SPRITE_2D); ++i)
      nodes.push_back(GWNode::AsNode(loader.GetAsset(GW_TYPE_SPRITE_2D, i)));
    ASSERT_EQ(nodes.size(), 7u);  // four sprites and three labels
    const float black[4] = {0, 0, 0, 1};
    r->BeginFrame(black);
    r->Draw2DNodes(0, nodes.data(), static_cast<uint32_t>(nodes.size()), false);
    r->Window()->SaveFrame(std::string(GW_TEST_BINARY_DIR) + "/TestScreen.png");
    for (const Rect& s : kSprites) {
      SCOPED_TRACE(s.name);
      EXPECT_NE(loader.FindAsset(GW_TYPE_SPRITE_2D, s.name), nullptr);
      const int cx = (s.x0 + s.x1) / 2, cy = (s.y0 + s.y1) / 2;
      // Inside, two pixels from each edge; outside, two pixels beyond it.
      for (auto [x, y] : {std::pair{cx, cy}, {s.x0 + 2, cy}, {s.x1 - 3, cy}, {cx, s.y0 + 2}, {cx, s.y1 - 3}})
        EXPECT_GT(Brightness(x, y), 240) << x << ", " << y;
      for (auto [x, y] : {std::pair{s.x0 - 3, cy}, {s.x1 + 2, cy}, {cx, s.y0 - 3}, {cx, s.y1 + 2}})
        EXPECT_LT(Brightness(x, y), 10) << x << ", " << y;
    }
    EXPECT_LT(Brightness(512, 150), 10);
    EXPECT_LT(Brightness(512, 520), 10);
  }
  GWRenderer::DestroyInstance();
  GlimmerwickFramework::GWFileSystem::DeleteInstance();
}
