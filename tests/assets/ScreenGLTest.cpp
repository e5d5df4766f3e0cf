// The generated 2D screen loaded from the sample data and drawn by the renderer's 2D pass
// in a 1024 x 600 window (one window pixel a layout pixel): each sprite covers the layout
// rectangle its scene source gives in its colour or texture, each label's text is drawn
// centred on its button, and nothing else is drawn. The picture is written to
// the build folder (TestScreen.png) to be looked at.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/platform/GWWindow.h"
#include "game/shell/DataMounts.h"
#include "tests/support/GLFrameTest.h"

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

using GLTest::Colour;

// Within a couple of steps of 255 x the colour (the source's diffuse colours).
::testing::AssertionResult Near(Colour p, float r, float g, float b) {
  auto close = [](int got, float want) {
    return std::abs(got - static_cast<int>(want * 255.0f + 0.5f)) <= 3;
  };
  if (close(p.r, r) && close(p.g, g) && close(p.b, b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

class ScreenGL : public GLTest::GLFrameTest {
 protected:
  // One window pixel a layout pixel, rows from the top.
  Colour At(int x, int y) const { return AtLayout(static_cast<float>(x), static_cast<float>(y)); }
  int Brightness(int x, int y) const {
    const Colour p = At(x, y);
    return (p.r + p.g + p.b) / 3;
  }
};

}  // namespace

TEST_F(ScreenGL, TheGeneratedScreenDrawsWhereItsSourcePlacesIt) {
  GlimmerwickFramework::GWFileSystem::DeleteInstance();
  GlimmerwickFramework::GWFileSystem::Instance()->root = GW_TEST_DATA_DIR;
  Vulmoth::MountDataFolders();
  ASSERT_TRUE(Open(1024, 600));
  {
    AssetLoaderClass loader;
    ASSERT_TRUE(AssetFileChunkFile::LoadAsset(r, "TestScreen.gfxMob", &loader));
    std::vector<GWNode*> nodes;
    for (uint32_t i = 0; i < loader.GetCount(GW_TYPE_SPRITE_2D); ++i)
      nodes.push_back(GWNode::AsNode(loader.GetAsset(GW_TYPE_SPRITE_2D, i)));
    ASSERT_EQ(nodes.size(), 7u);  // four sprites and three labels
    r->Draw2DNodes(0, nodes.data(), static_cast<uint32_t>(nodes.size()), false);
    r->Window()->SaveFrame(std::string(GW_TEST_BINARY_DIR) + "/TestScreen.png");

    // The flat sprites in their diffuse colours (set by parameter values in the file), two
    // pixels inside each edge, where no label reaches; black two pixels beyond each edge.
    struct FlatSprite {
      Rect rect;
      float r, g, b;
    };
    const FlatSprite kFlat[] = {
        {kSprites[0], 0.2f, 0.25f, 0.4f},
        {kSprites[2], 0.55f, 0.35f, 0.15f},
        {kSprites[3], 0.55f, 0.35f, 0.15f},
    };
    for (const FlatSprite& f : kFlat) {
      const Rect& s = f.rect;
      SCOPED_TRACE(s.name);
      EXPECT_NE(loader.FindAsset(GW_TYPE_SPRITE_2D, s.name), nullptr);
      const int cx = (s.x0 + s.x1) / 2, cy = (s.y0 + s.y1) / 2;
      for (auto [x, y] : {std::pair{s.x0 + 2, cy}, {s.x1 - 3, cy}, {cx, s.y0 + 2}, {cx, s.y1 - 3}})
        EXPECT_TRUE(Near(At(x, y), f.r, f.g, f.b)) << x << ", " << y;
      for (auto [x, y] : {std::pair{s.x0 - 3, cy}, {s.x1 + 2, cy}, {cx, s.y0 - 3}, {cx, s.y1 + 2}})
        EXPECT_LT(Brightness(x, y), 10) << x << ", " << y;
    }

    // The picture shows its texture the right way up: red, green over blue, white.
    const Rect& pic = kSprites[1];
    const int qx0 = pic.x0 + 50, qx1 = pic.x1 - 50, qy0 = pic.y0 + 30, qy1 = pic.y1 - 30;
    EXPECT_TRUE(Near(At(qx0, qy0), 1, 0, 0));
    EXPECT_TRUE(Near(At(qx1, qy0), 0, 1, 0));
    EXPECT_TRUE(Near(At(qx0, qy1), 0, 0, 1));
    EXPECT_TRUE(Near(At(qx1, qy1), 1, 1, 1));
    EXPECT_LT(Brightness(pic.x0 - 3, qy0), 10);
    EXPECT_LT(Brightness(pic.x1 + 2, qy1), 10);

    // Each label's text is drawn in white within its button, centred both ways. The frame
    // is read back once (rows from the bottom).
    const std::vector<uint8_t> frame = ReadFrame();
    for (const Rect& s : {kSprites[0], kSprites[2], kSprites[3]}) {
      SCOPED_TRACE(s.name);
      int count = 0, left = s.x1, right = s.x0, top = s.y1, bottom = s.y0;
      for (int y = s.y0; y < s.y1; ++y)
        for (int x = s.x0; x < s.x1; ++x) {
          const uint8_t* p = &frame[(static_cast<size_t>(599 - y) * 1024 + static_cast<size_t>(x)) * 4];
          if (p[0] < 230 || p[1] < 230 || p[2] < 230) continue;
          ++count;
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      EXPECT_GT(count, 40);
      EXPECT_NEAR((left + right) / 2.0, (s.x0 + s.x1) / 2.0, 6.0);
      EXPECT_NEAR((top + bottom) / 2.0, (s.y0 + s.y1) / 2.0, 8.0);
      EXPECT_GT(right - left, 25);
    }
    EXPECT_LT(Brightness(512, 150), 10);
    EXPECT_LT(Brightness(512, 520), 10);
  }
}
