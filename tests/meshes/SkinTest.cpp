// Processor skinning: which modifier a mesh gets, the one- and two-weight blends, the
// vertex range, what is left alone (a locked buffer, palettes naming no bound bone,
// indices past the palette), the one-bone push and its pop in drawing and picking passes,
// and where a skinned model is drawn (no second placement by its own matrix).
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/gfx/GWBone.h"
#include "engine/gfx/GWDummy.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWMaterialList.h"
#include "engine/gfx/GWMeshSection.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWScene.h"
#include "engine/gfx/GWTriangleMesh.h"
#include "engine/gfx/GWTriangleModel.h"
#include "engine/gfx/GWVertexStreamModifierSkin.h"
#include "tests/meshes/MeshFixtures.h"
#include "tests/renderer/RecordingGL.h"

using namespace GlimmerwickGfx;
using MeshTest::MakeBone;
using MeshTest::MakeSkinnedModel;
using MeshTest::PositionOf;
using MeshTest::SkinVertex;

namespace {

GWVertexStreamModifierSkin* Skin() { return GWVertexStreamModifierSkin::CreateInstances(); }

// Binds bones to the model's slots (the mesh takes its own references).
void Bind(GWTriangleModel* model, const std::vector<GWBone*>& bones) {
  for (uint32_t b = 0; b < bones.size(); ++b) {
    model->mesh->SetBone(b, bones[b]);
    GWRef::Release(bones[b]);
  }
}

// Runs the modifier of slot 0 over section 0, as the renderer does before a draw.
void Pose(GWTriangleModel* model) {
  GWTriangleMesh* m = model->mesh;
  m->streamModifiers[0]->Apply(m, m->sections[0], 0);
}

void ExpectAt(const GWTriangleModel* model, uint32_t v, float x, float y, float z) {
  const GWVector3 p = PositionOf(model->mesh->vertexBuffer, v);
  EXPECT_NEAR(p.x, x, 1e-4f) << "vertex " << v;
  EXPECT_NEAR(p.y, y, 1e-4f) << "vertex " << v;
  EXPECT_NEAR(p.z, z, 1e-4f) << "vertex " << v;
}

// A recording GL that also keeps the matrices multiplied onto the stack and the depth GL
// would have.
class MatrixGL : public RecordingGL {
 public:
  void MultMatrixf(const GLfloat* m) override {
    RecordingGL::MultMatrixf(m);
    GWMatrix44 k;
    std::memcpy(k.m, m, sizeof k.m);
    multiplied.push_back(k);
  }
  void PushMatrix() override {
    RecordingGL::PushMatrix();
    ++depth;
  }
  void PopMatrix() override {
    RecordingGL::PopMatrix();
    --depth;
  }
  std::vector<GWMatrix44> multiplied;
  int depth = 0;
};

class SkinDraw : public testing::Test {
 protected:
  void SetUp() override {
    r = GWRenderer::Instance();
    r->ApplyPictureGeometry(1024, 600, 1024, 600, 10.0f);
    r->InitDrawing();
    // No camera to cull against: whatever a scene holds is drawn.
    r->currentCamera = nullptr;
    gl.Clear();
    material = new GWFixedMaterial();
  }
  void TearDown() override {
    GWRef::Release(material);
    GWRenderer::DestroyInstance();
  }
  // A pickable model skinned to the bones, drawn with the material.
  GWTriangleModel* Drawable(const std::vector<SkinVertex>& vertices, const std::vector<GWBone*>& bones) {
    GWTriangleModel* model = MakeSkinnedModel(vertices, static_cast<uint32_t>(bones.size()));
    Bind(model, bones);
    model->mesh->materialList->Resize(1);
    model->mesh->materialList->SetEntry(0, material);
    model->entityFlags |= GW_ENTITY_PICKABLE;
    model->pickColour[0] = 16;
    return model;
  }

  MatrixGL gl;
  GWRenderer* r = nullptr;
  GWFixedMaterial* material = nullptr;
};

}  // namespace

TEST(Skin, TheBlendWeightComponentsChooseTheModifier) {
  const struct {
    uint8_t components;
    const GWVertexStreamModifier* installed;
  } cases[] = {{1, &Skin()->oneWeight}, {2, &Skin()->twoWeights}, {3, nullptr}, {0, nullptr}};
  for (const auto& c : cases) {
    GWTriangleModel* model = MakeSkinnedModel({{0, 0, 0, 1, 0, 0, 0}}, 2, c.components);
    EXPECT_EQ(model->mesh->streamModifiers[0], c.installed) << int(c.components);
    EXPECT_EQ(model->mesh->IsSkinned(), c.installed != nullptr);
    EXPECT_GE(Skin()->palette.size(), 2u);
    GWRef::Release(model);
  }
  // The modifiers are pinned: no release takes them away.
  EXPECT_EQ(Skin()->twoWeights.referenceCount, GWVertexStreamModifierSkin::kPinnedCount);
  EXPECT_EQ(GWRef::Release(&Skin()->twoWeights), GWVertexStreamModifierSkin::kPinnedCount);
}

TEST(Skin, OneWeightVerticesFollowTheBoneOfTheirSecondIndexByte) {
  GWTriangleModel* model = MakeSkinnedModel({{1, 0, 0, 1, 0, 0, 1}, {2, 0, 0, 1, 0, 1, 0}}, 2, 1);
  Bind(model, {MakeBone({0, 0, 0}, {0, 0, 0}), MakeBone({0, 0, 0}, {5, 0, 0})});
  Pose(model);
  ExpectAt(model, 0, 6, 0, 0);  // indices (0, 1): bone 1
  ExpectAt(model, 1, 2, 0, 0);  // indices (1, 0): bone 0
  GWRef::Release(model);
}

TEST(Skin, TwoWeightVerticesBlendTheirBones) {
  std::vector<GWBone*> bones;
  for (int b = 0; b < 4; ++b) bones.push_back(MakeBone({0, 0, 0}, {0, 0, 0}));
  bones[0]->worldMatrix = MeshTest::Translation(4, 0, 0);
  bones[1]->worldMatrix = MeshTest::Translation(0, 4, 0);
  bones[3]->worldMatrix = MeshTest::Translation(0, 0, 7);
  GWTriangleModel* model =
      MakeSkinnedModel({{1, 1, 1, 0.25f, 0.75f, 0, 1},
                        // The same bone twice: that bone alone, whatever the weights say.
                        {1, 1, 1, 0.1f, 0.1f, 3, 3},
                        {1, 1, 1, 0.5f, 0.5f, 1, 3}},
                       4);
  Bind(model, bones);
  Pose(model);
  ExpectAt(model, 0, 2, 4, 1);
  ExpectAt(model, 1, 1, 1, 8);
  ExpectAt(model, 2, 1, 3, 4.5f);
  GWRef::Release(model);
}

TEST(Skin, TheSkinMatrixIsTheInverseBindThenTheWorld) {
  // Bound at (10, 0, 0), now turned a quarter about Z and at (0, 10, 0): a point one unit
  // along x from the bone in the bind pose ends one unit along y from it.
  GWBone* bone = MakeBone({10, 0, 0}, {0, 0, 0});
  bone->worldMatrix.SetRotationZ(1.5707964f);
  bone->worldMatrix.SetTranslation(GWVector3(0, 10, 0));
  GWBone* unbound = new GWBone();
  unbound->inverseBindMatrix.reset();
  unbound->worldMatrix = MeshTest::Translation(0, 0, 3);
  GWTriangleModel* model = MakeSkinnedModel({{11, 0, 0, 1, 0, 0, 0}, {1, 1, 1, 1, 0, 1, 1}}, 2);
  Bind(model, {bone, unbound});
  Pose(model);
  ExpectAt(model, 0, 0, 11, 0);
  // Without an inverse bind matrix it counts as the identity.
  ExpectAt(model, 1, 1, 1, 4);
  GWRef::Release(model);
}

TEST(Skin, OnlyTheSectionsVerticesChangeAndOnlyFromTheBindPose) {
  std::vector<SkinVertex> vertices;
  for (int v = 0; v < 30; ++v) vertices.push_back({float(v), 0, 0, 1, 0, 0, 0});
  GWTriangleModel* model = MakeSkinnedModel(vertices, 2);
  Bind(model, {MakeBone({0, 0, 0}, {0, 100, 0}), MakeBone({0, 0, 0}, {0, 0, 0})});
  GWMeshSection* s = model->mesh->sections[0];
  s->firstVertex = 10;
  s->endVertex = 20;
  Pose(model);
  Pose(model);  // posing twice starts from the bind pose again
  for (uint32_t v = 0; v < 30; ++v) ExpectAt(model, v, float(v), v >= 10 && v < 20 ? 100.0f : 0.0f, 0);
  // An end past the vertices stops at the last one.
  s->endVertex = 1000;
  Pose(model);
  ExpectAt(model, 29, 29, 100, 0);
  GWRef::Release(model);
}

TEST(Skin, WhatCannotBePosedIsLeftAlone) {
  const std::vector<SkinVertex> vertices = {
      {1, 0, 0, 1, 0, 0, 0}, {2, 0, 0, 1, 0, 1, 1}, {3, 0, 0, 1, 0, 7, 7}};
  const struct {
    const char* what;
    std::vector<uint8_t> palette;
    bool lock;
    bool emptySlot;
    std::vector<float> y;  // expected y of each vertex
  } cases[] = {
      {"all bound", {0, 1}, false, false, {10, 20, 0}},  // index 7 is past the palette: at its bind pose
      {"a locked buffer", {0, 1}, true, false, {0, 0, 0}},
      {"a palette entry past the bones", {0, 5}, false, false, {0, 0, 0}},
      {"a palette entry of an empty slot", {0, 1}, false, true, {0, 0, 0}},
      // A palette longer than the bone count the palette was made for.
      {"a long palette",
       {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1},
       false,
       false,
       {10, 20, 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GWTriangleModel* model = MakeSkinnedModel(vertices, 2);
    Bind(model, {MakeBone({0, 0, 0}, {0, 10, 0}), MakeBone({0, 0, 0}, {0, 20, 0})});
    if (c.emptySlot) model->mesh->SetBone(1, nullptr);
    model->mesh->sections[0]->SetPalette(c.palette.data(), static_cast<uint32_t>(c.palette.size()));
    if (c.lock) model->mesh->vertexBuffer.lockFlag = 1;
    Pose(model);
    model->mesh->vertexBuffer.Unlock();
    for (uint32_t v = 0; v < 3; ++v) ExpectAt(model, v, float(v + 1), c.y[v], 0);
    GWRef::Release(model);
  }
}

TEST_F(SkinDraw, AOneBoneMeshDrawsUnderItsBoneAndLeavesItsVerticesAlone) {
  GWBone* bone = MakeBone({0, 0, 0}, {3, 4, 5});
  GWTriangleModel* model = Drawable({{1, 2, 3, 1, 0, 0, 0}}, {bone});
  r->BeginModel(model);
  r->DrawSection(model, 0, false);
  EXPECT_EQ(r->ModelMatrixDepth(), 1u);  // the model's own push is left for its caller
  r->PopModelMatrix();
  ExpectAt(model, 0, 1, 2, 3);
  // The model's push, then the bone's skin matrix on top of it for the draw.
  EXPECT_EQ(gl.Matching("PushMatrix").size(), 2u);
  ASSERT_EQ(gl.multiplied.size(), 2u);
  EXPECT_EQ(gl.multiplied[1].GetTranslation().x, 3.0f);
  EXPECT_EQ(gl.multiplied[1].GetTranslation().z, 5.0f);
  const int draw = gl.Find("DrawElements(GL_TRIANGLES,1,GL_UNSIGNED_SHORT)");
  ASSERT_GE(draw, 0);
  EXPECT_EQ(gl.Find("PopMatrix()", draw), draw + 1);
  EXPECT_EQ(gl.depth, 0);
  GWRef::Release(model);
}

TEST_F(SkinDraw, APickingPassLeavesTheModelViewStackAsItFoundIt) {
  GWTriangleModel* model = Drawable({{1, 2, 3, 1, 0, 0, 0}}, {MakeBone({0, 0, 0}, {3, 4, 5})});
  GWScene scene;
  scene.AddNodeTree(model);
  scene.Update(nullptr);
  for (int pass = 0; pass < 3; ++pass) {
    r->SetPicking(true);
    scene.Render();
    r->SetPicking(false);
  }
  EXPECT_EQ(gl.Count("DrawElements"), 3u);
  EXPECT_EQ(gl.Count("Color4ub(16,0,0,255)"), 3u);
  EXPECT_EQ(gl.depth, 0);
  EXPECT_EQ(r->ModelMatrixDepth(), 0u);
  // Drawing after the picking passes pushes and pops in pairs too.
  scene.Render();
  EXPECT_EQ(gl.depth, 0);
  EXPECT_EQ(gl.Count("PushMatrix"), gl.Count("PopMatrix"));
  GWRef::Release(model);
}

TEST_F(SkinDraw, ASkinnedModelIsPlacedByItsBonesAlone) {
  // A rig moved to (100, 0, 0) and a model following it: the skin is where the bone puts
  // it, so the draw pushes no second placement; a model without bones pushes its own.
  auto* rig = new GWDummy();
  GWNode::SetPosition(rig, 100, 0, 0);
  GWBone* hip = MakeBone({0, 0, 0}, {0, 0, 0});
  GWBone* knee = MakeBone({0, 0, 0}, {0, 0, 0});
  GWRef::AddChild(rig, hip);
  GWRef::AddChild(hip, knee);
  hip->AddRef();
  knee->AddRef();
  GWTriangleModel* skinned = Drawable({{1, 0, 0, 1, 0, 0, 0}, {2, 0, 0, 0, 1, 1, 1}}, {hip, knee});
  skinned->mesh->skeletonRoot = rig;
  rig->UpdateWorldTransform(nullptr);
  skinned->UpdateWorldTransform(nullptr);
  EXPECT_EQ(skinned->worldMatrix.GetTranslation().x, 100.0f);
  auto* rigid = new GWTriangleModel();
  rigid->mesh->vertexBuffer.Allocate(1, 16);
  rigid->mesh->vertexBuffer.SetAttribute(0, 0, 3, GL_FLOAT);
  GWNode::SetPosition(rigid, 7, 0, 0);
  rigid->UpdateWorldTransform(nullptr);

  gl.multiplied.clear();
  GWScene::DrawModel(skinned);
  GWScene::DrawModel(rigid);
  ASSERT_EQ(gl.multiplied.size(), 2u);
  EXPECT_EQ(gl.multiplied[0].GetTranslation().x, 0.0f);
  EXPECT_EQ(gl.multiplied[1].GetTranslation().x, 7.0f);
  // The skinned vertices carry the rig's placement once.
  ExpectAt(skinned, 0, 101, 0, 0);
  ExpectAt(skinned, 1, 102, 0, 0);
  GWRef::Release(skinned);
  GWRef::Release(rigid);
  GWRef::Release(knee);
  GWRef::Release(hip);
  GWRef::Release(rig);
}
