// The generated asset files of the sample data, loaded as the game loads them: the rig
// from Assets.pkg with bones whose bind matrices undo their world matrices, and the loose
// markers file from the Assets folder.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWBone.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWFont.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/gfx/GWTexture.h"
#include "engine/gfx/GWTextureImage.h"
#include "engine/gfx/GWTextureUploader.h"
#include "engine/platform/GWMessageBox.h"
#include "game/shell/DataMounts.h"

using namespace GlimmerwickGfx;
using GlimmerwickFramework::GWFileSystem;

namespace {

class SampleAssets : public testing::Test {
 protected:
  void SetUp() override {
    GWFileSystem::DeleteInstance();
    GWFileSystem::Instance()->root = GW_TEST_DATA_DIR;
    Vulmoth::MountDataFolders();
  }
  void TearDown() override { GWFileSystem::DeleteInstance(); }
};

std::string NameOf(const GWRef* r) { return r && r->GetName() ? r->GetName() : ""; }

bool CameFromPackage(const char* name) {
  GlimmerwickFramework::GWFile f;
  return f.OpenFromMount(GWFileSystem::Instance()->FindMountIndex("Assets"), name) && f.CameFromPackage();
}

}  // namespace

TEST_F(SampleAssets, TheRigLoadsFromThePackageWithItsBindPose) {
  EXPECT_TRUE(CameFromPackage("TestRig.gfxMob"));
  AssetLoaderClass loader;
  AssetParseStats stats;
  ASSERT_TRUE(AssetFileChunkFile::LoadAsset(nullptr, "TestRig.gfxMob", &loader, &stats));
  EXPECT_EQ(stats.applied, stats.records);
  EXPECT_EQ(loader.GetCount(GW_TYPE_BONE), 5u);
  EXPECT_EQ(loader.GetCount(GW_TYPE_DUMMY), 3u);
  GWRef* rig = loader.FindAsset(GW_TYPE_DUMMY, "test_rig");
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(rig->parent, nullptr);
  GWRef* spine = loader.FindAsset(GW_TYPE_BONE, "test_rig_spine");
  ASSERT_NE(spine, nullptr);
  EXPECT_EQ(NameOf(spine->parent), "test_rig_pelvis");
  // Children in reverse file order: the right arm was written after the head and the left.
  EXPECT_EQ(NameOf(spine->firstChild), "test_rig_arm_r");
  EXPECT_TRUE(GWNode::AsNode(loader.FindAsset(GW_TYPE_DUMMY, "test_rig_label"))->nodeFlags & GW_NODE_HIDDEN);
  for (uint32_t i = 0; i < loader.GetCount(GW_TYPE_BONE); ++i) {
    auto* bone = dynamic_cast<GWBone*>(loader.GetAsset(GW_TYPE_BONE, i));
    ASSERT_NE(bone, nullptr);
    SCOPED_TRACE(bone->name);
    EXPECT_FALSE(bone->cloneFlags & GW_BONE_SHARED_MATRIX);
    const GWMatrix44 product = bone->worldMatrix * *bone->inverseBindMatrix;
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(product.m[k], (k % 5 == 0) ? 1.0f : 0.0f, 1e-4f);
  }
  // The muzzle hangs off the right arm, which is turned a quarter about Z.
  const GWVector3 muzzle =
      GWNode::AsNode(loader.FindAsset(GW_TYPE_DUMMY, "test_rig_muzzle"))->worldMatrix.GetTranslation();
  EXPECT_NEAR(muzzle.x, 122.0f, 1e-4f);
  EXPECT_NEAR(muzzle.y, 48.0f, 1e-4f);
  EXPECT_NEAR(muzzle.z, 52.0f, 1e-4f);
}

TEST_F(SampleAssets, TheMarkersLoadFromTheFolder) {
  EXPECT_FALSE(CameFromPackage("TestMarkers.gfxMob"));
  AssetLoaderClass loader;
  const char* names[] = {"TestRig.gfxMob", "TestMarkers.gfxMob", nullptr};
  AssetFileChunkFile::LoadAssetList(nullptr, names, &loader);
  EXPECT_EQ(loader.GetCount(GW_TYPE_DUMMY), 3u + 6u);
  GWRef* target = loader.FindAsset(GW_TYPE_DUMMY, "test_markers_view.Target");
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(NameOf(target->parent), "test_markers_view");
  // Ids are unique across the files of one loader.
  for (uint32_t i = 0; i < loader.GetCount(GW_TYPE_DUMMY); ++i) {
    GWRef* d = loader.GetAsset(GW_TYPE_DUMMY, i);
    EXPECT_EQ(loader.FindAssetById(GW_TYPE_ANY, d->uniqueId), d);
  }
}

namespace {

// Stands in for the GL upload: hands out names.
class RecordingUploader : public GWTextureUploader {
 public:
  RecordingUploader() { previous_ = GWSetTextureUploader(this); }
  ~RecordingUploader() override { GWSetTextureUploader(previous_); }
  uint32_t UploadDDS(const uint8_t*, uint32_t) override { return ++uploads + 100; }
  uint32_t UploadPixels(const GWDecodedImage&, uint32_t) override { return ++uploads + 100; }
  uint32_t uploads = 0;

 private:
  GWTextureUploader* previous_ = nullptr;
};

}  // namespace

TEST_F(SampleAssets, TexturesOfAScreenLoadFromTheTexturesFolderOnce) {
  RecordingUploader uploader;
  AssetLoaderClass loader;
  ASSERT_TRUE(AssetFileChunkFile::LoadAsset(nullptr, "TestScreen.gfxMob", &loader));
  auto* picture =
      dynamic_cast<GWFixedMaterial*>(loader.FindAsset(GW_TYPE_FIXED_MATERIAL, "test_screen_picture_mat"));
  ASSERT_NE(picture, nullptr);
  GWTexture* t = picture->textures[0];
  ASSERT_NE(t, nullptr);
  EXPECT_NE(t->glName, 0u);
  EXPECT_EQ(t->width, 256u);
  EXPECT_EQ(t->height, 128u);
  // The label fonts' pages came through the same loader and were uploaded too.
  auto* label =
      dynamic_cast<GWTextPanel2D*>(loader.FindAsset(GW_TYPE_TEXT_PANEL_2D, "test_screen_back_label"));
  ASSERT_NE(label, nullptr);
  ASSERT_NE(label->font, nullptr);
  ASSERT_FALSE(label->font->pages.empty());
  ASSERT_NE(label->font->pages[0], nullptr);
  EXPECT_NE(label->font->pages[0]->glName, 0u);
  // Every texture of the file is uploaded once, however often it is named.
  const uint32_t count = uploader.uploads;
  EXPECT_EQ(count, loader.GetCount(GW_TYPE_TEXTURE));
  EXPECT_EQ(loader.CreateAsset("SampleQuadrants.png", GW_TYPE_TEXTURE, false, nullptr), t);
  EXPECT_EQ(uploader.uploads, count);
}

TEST_F(SampleAssets, ATextureThatDoesNotLoadStaysAnEmptyTexture) {
  RecordingUploader uploader;
  AssetLoaderClass loader;
  const size_t boxes = GlimmerwickPlatform::GWMessageBoxCount();
  for (const char* name : {"Missing.png", "../Textures/SampleQuadrants.png", "NoExtension"}) {
    SCOPED_TRACE(name);
    auto* t = dynamic_cast<GWTexture*>(loader.CreateAsset(name, GW_TYPE_TEXTURE, false, nullptr));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->glName, 0u);
    EXPECT_EQ(t->width, 0u);
  }
  EXPECT_EQ(uploader.uploads, 0u);
  EXPECT_EQ(GlimmerwickPlatform::GWMessageBoxCount(), boxes);
}
