// The sample fade screen drawn by the renderer's 2D pass while "FadeOut" plays on its
// plane: black at the start, the picture half shown half way, and whole at the end, when
// the plane is no longer drawn.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWSprite2D.h"
#include "game/shell/DataMounts.h"
#include "tests/support/GLFrameTest.h"

using namespace GlimmerwickGfx;

namespace {
class FadeScreenGL : public GLTest::GLFrameTest {};
}  // namespace

TEST_F(FadeScreenGL, FadeOutUncoversThePicture) {
  GlimmerwickFramework::GWFileSystem::DeleteInstance();
  GlimmerwickFramework::GWFileSystem::Instance()->root = GW_TEST_DATA_DIR;
  Vulmoth::MountDataFolders();
  ASSERT_TRUE(Open(1024, 600));
  AssetLoaderClass loader;
  ASSERT_TRUE(AssetFileChunkFile::LoadAsset(r, "FadeScreen.gfxMob", &loader));
  std::vector<GWNode*> nodes;
  for (uint32_t i = 0; i < loader.GetCount(GW_TYPE_SPRITE_2D); ++i)
    nodes.push_back(GWNode::AsNode(loader.GetAsset(GW_TYPE_SPRITE_2D, i)));
  ASSERT_EQ(nodes.size(), 2u);
  std::sort(nodes.begin(), nodes.end(), GWSprite2D::DrawOrderLess);
  ASSERT_EQ(nodes.back()->name, "fadeplane");
  auto* fadeOut = dynamic_cast<GWAnimationSet*>(loader.FindAsset(GW_TYPE_ANIMATION_SET, "FadeOut"));
  ASSERT_NE(fadeOut, nullptr);
  fadeOut->Bind(nodes.back(), 1.0f);
  fadeOut->Play(10000, 0, 1.0f, nullptr, -1);

  // The picture's red quadrant (its upper left), and a point beside the picture.
  struct Frame {
    uint32_t time;
    int red;
  };
  for (const Frame& f : {Frame{10000, 0}, Frame{10500, 128}, Frame{11000, 255}}) {
    SCOPED_TRACE(f.time);
    Clear(0.0f);
    r->Draw2DNodes(f.time, nodes.data(), static_cast<uint32_t>(nodes.size()), false);
    EXPECT_COLOUR_NEAR(AtLayout(362, 210), f.red, 0, 0, 4);
    EXPECT_COLOUR_NEAR(AtLayout(200, 300), 0, 0, 0, 2);
  }
  fadeOut->Unbind(nullptr);
}
