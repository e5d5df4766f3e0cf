// Meshes drawn into the virtual display through the render queue: the sample box with its
// texture on the outside of its faces, the skinned strip before and after its tip bone
// moves, and a one-bone mesh that a picking pass finds without leaving a matrix on GL's
// model-view stack.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWBone.h"
#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWMaterialList.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWScene.h"
#include "engine/gfx/GWTriangleMesh.h"
#include "engine/gfx/GWTriangleModel.h"
#include "game/shell/DataMounts.h"
#include "tests/meshes/MeshFixtures.h"
#include "tests/support/GLFrameTest.h"

using namespace GlimmerwickGfx;
using GlimmerwickFramework::GWFileSystem;

namespace {

class MeshGL : public GLTest::GLFrameTest {
 protected:
  void SetUp() override {
    if (!Open(1024, 600, 0.0f)) GTEST_SKIP() << "no display";
    GWFileSystem::Instance()->root = GW_TEST_DATA_DIR;
    Vulmoth::MountDataFolders();
    // Looking along +y from 200 in front of the origin, z up.
    camera = Keep(new GWCamera());
    camera->aspect = static_cast<float>(r->viewportWidth) / static_cast<float>(r->viewportHeight);
    camera->nearPlane = 1.0f;
    camera->farPlane = 1000.0f;
    camera->UpdateProjection();
    GWNode::LookAt(camera, GWVector3(0, -200, 20), GWVector3(0, 0, 20), GWVector3(0, 0, 1));
    r->currentCamera = camera;
  }
  void TearDown() override {
    scene.reset();
    loader.reset();
    if (r) r->currentCamera = nullptr;
    GLFrameTest::TearDown();
  }
  void Frame() {
    Clear(0.0f);
    GWCamera::UpdateViewMatrix(camera);
    scene->Update(nullptr);
    r->Begin3D();
    scene->Render();
  }
  // The window pixel a world point is drawn at.
  GLTest::Colour AtWorld(float x, float y, float z) const {
    GWVector3 s;
    GWCamera::WorldToScreen(camera, GWVector3(x, y, z), s);
    return At(static_cast<int>(r->viewportOffsetX + s.x),
              static_cast<int>(r->viewportOffsetY + static_cast<float>(r->viewportHeight) + s.z));
  }

  GWCamera* camera = nullptr;
  std::unique_ptr<AssetLoaderClass> loader = std::make_unique<AssetLoaderClass>();
  std::unique_ptr<GWScene> scene = std::make_unique<GWScene>();
};

}  // namespace

TEST_F(MeshGL, TheSampleBoxShowsItsTextureOnTheOutside) {
  ASSERT_TRUE(AssetFileChunkFile::LoadAsset(r, "TestMeshes.gfxMob", loader.get()));
  scene->AddNodeTree(loader->FindAsset(GW_TYPE_TRIANGLE_MODEL, "test_meshes_box"));
  Frame();
  // The front face (y = -20) spans x -60 to -20 and z 0 to 40 and shows the picture
  // upright. Through a wrongly wound front face the inside of the back face would show,
  // its quadrants turned a quarter (its texture runs along other axes).
  EXPECT_COLOUR_NEAR(AtWorld(-50, -20, 30), 255, 0, 0, 12);
  EXPECT_COLOUR_NEAR(AtWorld(-30, -20, 30), 0, 255, 0, 12);
  EXPECT_COLOUR_NEAR(AtWorld(-50, -20, 10), 0, 0, 255, 12);
  EXPECT_COLOUR_NEAR(AtWorld(-30, -20, 10), 255, 255, 255, 12);
  // The right face is seen from outside beside it; nothing is drawn right of that.
  EXPECT_COLOUR_NEAR(AtWorld(-10, -20, 20), 0, 0, 0, 0);
}

TEST_F(MeshGL, TheSkinnedStripFollowsItsTipBone) {
  ASSERT_TRUE(AssetFileChunkFile::LoadAsset(r, "TestMeshes.gfxMob", loader.get()));
  auto* strip =
      dynamic_cast<GWTriangleModel*>(loader->FindAsset(GW_TYPE_TRIANGLE_MODEL, "test_meshes_strip"));
  ASSERT_NE(strip, nullptr);
  scene->AddNodeTree(loader->FindAsset(GW_TYPE_DUMMY, "test_meshes_rig"));
  scene->AddNodeTree(strip);
  Frame();
  // x 10 to 70 at z 15 to 25, orange.
  EXPECT_COLOUR_NEAR(AtWorld(15, 0, 20), 255, 128, 0, 3);
  EXPECT_COLOUR_NEAR(AtWorld(60, 0, 20), 255, 128, 0, 3);
  EXPECT_COLOUR_NEAR(AtWorld(60, 0, 45), 0, 0, 0, 0);
  // The tip bone 30 up: at x 60 (five sixths along) the strip rises by 25.
  GWNode::SetPosition(GWNode::AsNode(loader->FindAsset(GW_TYPE_BONE, "test_meshes_tip_bone")), 30, 0, 30);
  Frame();
  EXPECT_COLOUR_NEAR(AtWorld(15, 0, 20), 255, 128, 0, 3);
  EXPECT_COLOUR_NEAR(AtWorld(60, 0, 45), 255, 128, 0, 3);
  EXPECT_COLOUR_NEAR(AtWorld(60, 0, 20), 0, 0, 0, 0);
}

TEST_F(MeshGL, PickingAOneBoneMeshLeavesTheModelViewStackDepth) {
  // A square of two triangles, 20 a side around the origin in the x-z plane, skinned to
  // one bone that stands at (30, 0, 20).
  const float corners[6][2] = {{-10, -10}, {10, -10}, {10, 10}, {-10, -10}, {10, 10}, {-10, 10}};
  std::vector<MeshTest::SkinVertex> quad;
  for (const auto& c : corners) quad.push_back({c[0], 0, c[1], 1, 0, 0, 0});
  GWTriangleModel* model = Keep(MeshTest::MakeSkinnedModel(quad, 1));
  GWBone* bone = Keep(MeshTest::MakeBone({0, 0, 0}, {30, 0, 20}));
  model->mesh->SetBone(0, bone);
  GWFixedMaterial* material = Flat(0.0f, 0.0f, 1.0f);
  material->materialFlags = GW_MATERIAL_TWO_SIDED;
  model->mesh->materialList->Resize(1);
  model->mesh->materialList->SetEntry(0, material);
  model->boxMinimum = GWVector3(-1000, -1000, -1000);
  model->boxMaximum = GWVector3(1000, 1000, 1000);
  model->entityFlags |= GW_ENTITY_PICKABLE;
  model->pickColour[0] = 16;
  model->pickColour[2] = 3;
  scene->AddNodeTree(model);
  Frame();
  EXPECT_COLOUR_NEAR(AtWorld(30, 0, 20), 0, 0, 255, 3);
  EXPECT_COLOUR_NEAR(AtWorld(0, 0, 20), 0, 0, 0, 0);

  GLint before = 0, after = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &before);
  GWVector3 s;
  GWCamera::WorldToScreen(camera, GWVector3(30, 0, 20), s);
  for (int pass = 0; pass < 3; ++pass) {
    r->SetPicking(true);
    ASSERT_TRUE(r->BeginPick(r->viewportOffsetX + s.x,
                             r->viewportOffsetY + static_cast<float>(r->viewportHeight) + s.z));
    r->Begin3D();
    scene->Render();
    r->ReadPickPixels();
    EXPECT_TRUE(r->IsColourPicked(16, 0, 3));
    r->EndPick();
    r->SetPicking(false);
  }
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &after);
  EXPECT_EQ(after, before);
  EXPECT_EQ(r->ModelMatrixDepth(), 0u);
}
