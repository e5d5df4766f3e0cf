// The sample animations as the screens and units use them: the fade screen's "FadeOut"
// and "FadeIn" bound to "fadeplane" and played with explicit times, and the turntable's
// set moving and turning its arm.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWAnimationSetData.h"
#include "engine/gfx/GWDummy.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/platform/GWMessageBox.h"
#include "game/shell/DataMounts.h"
#include "tests/animation/AnimationFixtures.h"

using namespace GlimmerwickGfx;
using AnimationTest::RecordingListener;
using GlimmerwickFramework::GWFileSystem;

namespace {

// Gives each test a new file system rooted in the test data and an empty message box log. The
// loader is a member, so it is destroyed after TearDown has already deleted the file system.
class SampleAnimations : public testing::Test {
 protected:
  void SetUp() override {
    GWFileSystem::DeleteInstance();
    GWFileSystem::Instance()->root = GW_TEST_DATA_DIR;
    Vulmoth::MountDataFolders();
    GlimmerwickPlatform::GWClearMessageBoxLog();
  }
  void TearDown() override { GWFileSystem::DeleteInstance(); }

  // A failed ASSERT in here leaves only this helper, and the calling test runs on. That is why the
  // tests check each asset pointer again before using it.
  void Load(const char* file) {
    AssetParseStats stats;
    // The null renderer lets the assets load without a window. Comparing applied with records
    // catches any record that was read but not applied.
    ASSERT_TRUE(AssetFileChunkFile::LoadAsset(nullptr, file, &loader, &stats));
    EXPECT_EQ(stats.applied, stats.records);
    EXPECT_TRUE(GlimmerwickPlatform::GWMessageBoxLog().empty());
  }

  AssetLoaderClass loader;
};

}  // namespace

TEST_F(SampleAnimations, FadeOutUncoversAndFadeInCoversTheScreen) {
  Load("FadeScreen.gfxMob");
  auto* plane = dynamic_cast<GWSprite2D*>(loader.FindAsset(GW_TYPE_SPRITE_2D, "fadeplane"));
  auto* fadeOut = dynamic_cast<GWAnimationSet*>(loader.FindAsset(GW_TYPE_ANIMATION_SET, "FadeOut"));
  auto* fadeIn = dynamic_cast<GWAnimationSet*>(loader.FindAsset(GW_TYPE_ANIMATION_SET, "FadeIn"));
  ASSERT_NE(plane, nullptr);
  ASSERT_NE(fadeOut, nullptr);
  ASSERT_NE(fadeIn, nullptr);
  GWFixedMaterial* material = plane->material;
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->name, "fadeplane_mat");
  EXPECT_FLOAT_EQ(material->opacity.GetFloat(), 1.0f);

  struct Run {
    GWAnimationSet* set;
    float from, to;
  };
  // Time starts well above zero and runs on through both fades, so positions must be counted from
  // the Play call and the second run never sees the clock go back.
  uint32_t t = 40000;
  for (const Run& run : {Run{fadeOut, 1.0f, 0.0f}, Run{fadeIn, 0.0f, 1.0f}}) {
    SCOPED_TRACE(run.set->name);
    // A new listener for each run keeps the counts below to one fade.
    RecordingListener listener;
    // As the screens do it: bound to the plane itself, played at their fade speed.
    run.set->Bind(plane, 1.0f);
    EXPECT_EQ(run.set->boundCount, 1u);
    run.set->Play(t, 0, 2.0f, &listener, -1);
    std::vector<float> opacity;
    for (int frame = 0; frame < 40; ++frame) {
      t += 16;
      plane->ApplyAnimation(t, false);
      opacity.push_back(material->opacity.GetFloat());
      float colour[4];
      material->GetDiffuseColour(colour);
      ASSERT_FLOAT_EQ(colour[3], opacity.back());
    }
    // The first frame is 16 ms at speed 2, which is 32 of 1000 ms or 0.032 of the way: 0.968 for
    // FadeOut and 0.032 for FadeIn.
    EXPECT_NEAR(opacity.front(), run.from + (run.to - run.from) * 0.032f, 1e-5f);
    for (size_t i = 1; i < opacity.size(); ++i) {
      if (run.to < run.from)
        EXPECT_LE(opacity[i], opacity[i - 1]) << i;
      else
        EXPECT_GE(opacity[i], opacity[i - 1]) << i;
    }
    // 1000 ms at speed 2: done after 500 ms, which the 32nd frame passes.
    EXPECT_FLOAT_EQ(opacity[31], run.to);
    EXPECT_FLOAT_EQ(opacity.back(), run.to);
    EXPECT_EQ(listener.notified.front(), GW_ANIMATION_STARTED);
    // Eight more frames follow the one that passes the end, yet the end is notified once, because
    // by then the animation is no longer playing.
    EXPECT_EQ(std::count(listener.notified.begin(), listener.notified.end(), GW_ANIMATION_ENDED), 1);
    EXPECT_EQ(listener.notified.back(), GW_ANIMATION_ENDED);
    EXPECT_EQ(run.set->GetEntry(0)->animation->playing, 0);
    // This holds after FadeIn too, where the opacity is back at 1, so the answer does not follow
    // from the current opacity alone.
    EXPECT_EQ(material->IsTransparent(), true);
    // The opacity has a single entry field, and this empties it before the next set is bound to
    // the same plane.
    run.set->Unbind(nullptr);
    EXPECT_EQ(material->opacity.entry, nullptr);
  }
}

TEST_F(SampleAnimations, TheTurntableArmMovesOutAndTurns) {
  Load("TestSpinner.gfxMob");
  auto* root = dynamic_cast<GWDummy*>(loader.FindAsset(GW_TYPE_DUMMY, "test_spinner"));
  auto* arm = dynamic_cast<GWDummy*>(loader.FindAsset(GW_TYPE_DUMMY, "test_spinner_arm"));
  auto* set = dynamic_cast<GWAnimationSet*>(loader.FindAsset(GW_TYPE_ANIMATION_SET, "TestSpinner"));
  ASSERT_NE(root, nullptr);
  ASSERT_NE(arm, nullptr);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->GetLength(), 2000u);
  set->Bind(root, 1.0f);
  // The set is bound to the root, but its entry lands on the child node that carries the entry's
  // name.
  EXPECT_EQ(arm->animationEntry, set->FindEntry("test_spinner_arm"));
  RecordingListener listener;
  set->Play(0, GW_PLAY_LOOP, 1.0f, &listener, -1);
  struct Pose {
    uint32_t time;
    float x;      // along X in the root's frame
    float angle;  // about Z, degrees
  };
  // Over the 2000 ms loop the arm makes one full turn, so the angle is time x 360 / 2000 and 250
  // ms gives 45. It moves out to 24 by 1000 ms and back again, so 500 and 1500 ms share x = 12 and
  // differ only in angle.
  const Pose kPoses[] = {{250, 6, 45}, {500, 12, 90}, {1000, 24, 180}, {1500, 12, 270}, {1750, 6, 315}};
  uint32_t now = 0;
  for (const Pose& p : kPoses) {
    SCOPED_TRACE(p.time);
    // Frames up to the pose's time.
    while (now < p.time) {
      now = std::min(now + 50, p.time);
      arm->ApplyAnimation(now, false);
    }
    // Applying the animation comes first, since the world matrix checked below has to be built
    // from the arm's new local matrix.
    root->UpdateWorldTransform(nullptr);
    const GWMatrix44& m = arm->localMatrix;
    EXPECT_NEAR(m.m[12], p.x, 1e-3f);
    EXPECT_NEAR(m.m[14], 20.0f, 1e-4f);
    const float radians = p.angle * 3.14159265f / 180.0f;
    EXPECT_NEAR(m.m[0], std::cos(radians), 1e-4f);
    EXPECT_NEAR(m.m[1], std::sin(radians), 1e-4f);
    const GWVector3 at = arm->worldMatrix.GetTranslation();
    // The root stands 48 along X, which adds to the arm's own offset; the height of 20 stays the
    // same in both frames.
    EXPECT_NEAR(at.x, 48.0f + p.x, 1e-3f);
    EXPECT_NEAR(at.z, 20.0f, 1e-4f);
  }
  // Looping: past the end it starts again, reported as an end and a start.
  for (uint32_t t = now + 50; t <= 2300; t += 50) arm->ApplyAnimation(t, false);
  // With the loop flag the clip is still playing after its end, unlike the fades, which stop.
  EXPECT_EQ(arm->animationEntry->animation->playing, 1);
  EXPECT_NE(std::find(listener.notified.begin(), listener.notified.end(), GW_ANIMATION_ENDED),
            listener.notified.end());
  set->Unbind(nullptr);
}

TEST_F(SampleAnimations, TheMainMenuTitleGlowsInItsOwnColours) {
  Load("FE_MainMenu.gfxMob");
  // The title is stored as a text panel, so it must be looked up under that type even though it is
  // used as a GWSprite2D.
  auto* title = dynamic_cast<GWSprite2D*>(loader.FindAsset(GW_TYPE_TEXT_PANEL_2D, "title_graphic01"));
  auto* glow = dynamic_cast<GWAnimationSet*>(loader.FindAsset(GW_TYPE_ANIMATION_SET, "logo_animation_loop"));
  ASSERT_NE(title, nullptr);
  ASSERT_NE(glow, nullptr);
  glow->Bind(title, 1.0f);
  glow->Play(0, GW_PLAY_LOOP, 1.0f, nullptr, -1);
  // Halfway up to the brightest key, and at it: a warm light colour, never black.
  struct Sample {
    uint32_t time;
    float r, g, b;
  };
  // The clock carries over from one sample to the next in steps of 50 ms. Sample times must be
  // multiples of 50, or the loop would run past them.
  uint32_t now = 0;
  for (const Sample& s : {Sample{1500, 0.925f, 0.865f, 0.7f}, Sample{3000, 1.0f, 0.95f, 0.8f}}) {
    SCOPED_TRACE(s.time);
    while (now < s.time) title->ApplyAnimation(now += 50, false);
    float colour[4];
    title->material->GetDiffuseColour(colour);
    EXPECT_NEAR(colour[0], s.r, 0.01f);
    EXPECT_NEAR(colour[1], s.g, 0.01f);
    EXPECT_NEAR(colour[2], s.b, 0.01f);
    // The glow changes only red, green and blue; the alpha stays at 1 throughout.
    EXPECT_FLOAT_EQ(colour[3], 1.0f);
  }
  glow->Unbind(nullptr);
}
