// The sample scene with a textured box and a skinned strip, loaded from the generated data
// as the game loads it, and the strip posed by its bones.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWBone.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWMaterialList.h"
#include "engine/gfx/GWMeshSection.h"
#include "engine/gfx/GWTexture.h"
#include "engine/gfx/GWTriangleMesh.h"
#include "engine/gfx/GWTriangleModel.h"
#include "engine/gfx/GWVertexStreamModifierSkin.h"
#include "game/shell/DataMounts.h"
#include "tests/meshes/MeshFixtures.h"

using namespace GlimmerwickGfx;
using GlimmerwickFramework::GWFileSystem;

namespace {

class SampleMeshes : public testing::Test {
 protected:
  void SetUp() override {
    GWFileSystem::DeleteInstance();
    GWFileSystem::Instance()->root = GW_TEST_DATA_DIR;
    Vulmoth::MountDataFolders();
    AssetParseStats stats;
    ASSERT_TRUE(AssetFileChunkFile::LoadAsset(nullptr, "TestMeshes.gfxMob", &loader, &stats));
    EXPECT_EQ(stats.applied, stats.records);
    box = dynamic_cast<GWTriangleModel*>(loader.FindAsset(GW_TYPE_TRIANGLE_MODEL, "test_meshes_box"));
    strip = dynamic_cast<GWTriangleModel*>(loader.FindAsset(GW_TYPE_TRIANGLE_MODEL, "test_meshes_strip"));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(strip, nullptr);
  }
  void TearDown() override { GWFileSystem::DeleteInstance(); }

  AssetLoaderClass loader;
  GWTriangleModel* box = nullptr;
  GWTriangleModel* strip = nullptr;
};

}  // namespace

TEST_F(SampleMeshes, TheBoxIsTexturedTrianglesAtAStrideOf48) {
  const GWTriangleMesh* m = box->mesh;
  EXPECT_EQ(m->vertexBuffer.vertexCount, 24u);
  EXPECT_EQ(m->vertexBuffer.stride, 48u);
  EXPECT_EQ(m->vertexBuffer.attributeMask, 0x429u);
  EXPECT_EQ(m->indexBuffer.indexCount, 36u);
  ASSERT_EQ(m->sectionCount, 1u);
  EXPECT_EQ(m->sections[0]->primitiveMode, static_cast<uint32_t>(GL_TRIANGLES));
  auto* material = dynamic_cast<GWFixedMaterial*>(m->materialList->Entry(0));
  ASSERT_NE(material, nullptr);
  ASSERT_NE(material->textures[0], nullptr);
  EXPECT_EQ(material->textures[0]->fileName, "SampleQuadrants.png");
  EXPECT_EQ(box->boxMinimum.x, -20.0f);
  EXPECT_EQ(box->boxMaximum.z, 20.0f);
  EXPECT_FALSE(m->IsSkinned());
}

TEST_F(SampleMeshes, TheStripBendsWithItsTipBone) {
  GWTriangleMesh* m = strip->mesh;
  ASSERT_TRUE(m->IsSkinned());
  EXPECT_EQ(m->streamModifiers[0], &GWVertexStreamModifierSkin::CreateInstances()->twoWeights);
  ASSERT_NE(m->SkeletonRoot(), nullptr);
  EXPECT_EQ(m->SkeletonRoot()->name, "test_meshes_rig");
  GWBone* tip = m->Bone(1);
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->name, "test_meshes_tip_bone");
  const uint32_t last = m->vertexBuffer.vertexCount - 1;
  // The bind pose is where the file places the strip: x from 10 to 70, z 15 to 25.
  EXPECT_NEAR(MeshTest::BindPositionOf(m->vertexBuffer, 0).x, 10.0f, 1e-4f);
  EXPECT_NEAR(MeshTest::BindPositionOf(m->vertexBuffer, last).x, 70.0f, 1e-4f);
  EXPECT_NEAR(MeshTest::BindPositionOf(m->vertexBuffer, last).z, 25.0f, 1e-4f);
  // Raise the tip bone by 12: the end follows it fully, the start not at all.
  GWNode::SetPosition(tip, 30, 0, 12);
  m->SkeletonRoot()->UpdateWorldTransform(nullptr);
  m->streamModifiers[0]->Apply(m, m->sections[0], 0);
  EXPECT_NEAR(MeshTest::PositionOf(m->vertexBuffer, 0).z, 15.0f, 1e-4f);
  EXPECT_NEAR(MeshTest::PositionOf(m->vertexBuffer, last).z, 37.0f, 1e-4f);
  EXPECT_NEAR(MeshTest::PositionOf(m->vertexBuffer, 6).z, 21.0f, 1e-4f);  // halfway along: half of it
}
