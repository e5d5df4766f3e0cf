// Model clones by the clone options: what is shared and what is copied, clones that
// outlive their source, material copies with unique names, a skeleton of the clone's own
// found or made by name, and the bind pose a clone of a posed mesh skins from.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/gfx/AssetChunkWriter.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/AssetMeshPayload.h"
#include "engine/gfx/GWBone.h"
#include "engine/gfx/GWCloneOptions.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWMaterialList.h"
#include "engine/gfx/GWMeshSection.h"
#include "engine/gfx/GWTriangleMesh.h"
#include "engine/gfx/GWTriangleModel.h"
#include "engine/gfx/GWVertexStreamModifierSkin.h"
#include "engine/platform/GWMessageBox.h"
#include "tests/meshes/MeshFixtures.h"

using namespace GlimmerwickGfx;
using MeshTest::Translation;

namespace {

// A file with a rig (dummy "rig", bone "b0" at x 10 under it, bone "b1" at x 20 under
// b0), a material "skin" and a model "body" skinned to both bones with two weights: four
// vertices along x at 10, 15, 20, 25, each blending b0 and b1.
std::vector<uint8_t> RigFile() {
  AssetChunkWriter w;
  w.WriteHeader();
  w.WriteObject(GW_TYPE_DUMMY, 1, 0, "rig", "NoName");
  w.WriteNode(0, GWMatrix44(), GWMatrix44());
  w.WriteObject(GW_TYPE_BONE, 2, 0, "b0", "rig");
  w.WriteNode(0, Translation(10, 0, 0), Translation(10, 0, 0));
  w.WriteInverseBind(Translation(-10, 0, 0));
  w.WriteObject(GW_TYPE_BONE, 3, 0, "b1", "b0");
  w.WriteNode(0, Translation(10, 0, 0), Translation(20, 0, 0));
  w.WriteInverseBind(Translation(-20, 0, 0));
  w.WriteObject(GW_TYPE_FIXED_MATERIAL, 4, 0, "skin", "NoName");
  w.WriteMaterialFlags(0x100);
  w.WriteObject(GW_TYPE_TRIANGLE_MODEL, 5, 0, "body", "NoName");
  w.WriteNode(0, GWMatrix44(), GWMatrix44());
  AssetMeshPayload mesh;
  mesh.boxMinimum[0] = 10;
  mesh.boxMaximum[0] = 25;
  mesh.vertexSize = 24;
  mesh.vertexCount = 4;
  mesh.attributeMask = 0x7;
  mesh.format[0] = {0, 3, GL_FLOAT};
  mesh.format[1] = {12, 2, GL_FLOAT};
  mesh.format[2] = {20, 4, GL_UNSIGNED_BYTE};
  for (int v = 0; v < 4; ++v) {
    const float f[5] = {10.0f + 5.0f * v, 0, 0, 1.0f - v / 3.0f, v / 3.0f};
    const uint8_t* b = reinterpret_cast<const uint8_t*>(f);
    mesh.vertices.insert(mesh.vertices.end(), b, b + sizeof f);
    for (uint8_t j : {0, 1, 0, 0}) mesh.vertices.push_back(j);
  }
  mesh.indices = {0, 1, 2, 3};
  AssetMeshSection section;
  section.material = "skin";
  AssetMeshSectionRecord r;
  r.primitiveMode = GL_LINE_STRIP;
  r.indexCount = 4;
  r.endVertex = 4;
  r.palette = {0, 1};
  section.records.push_back(r);
  mesh.sections.push_back(section);
  mesh.boneNames = {"b0", "b1"};
  w.WriteMesh(mesh);
  return w.Bytes();
}

class MeshClone : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(MeshTest::Load(loader, RigFile()).damaged, 0u);
    source = dynamic_cast<GWTriangleModel*>(loader.FindAsset(GW_TYPE_TRIANGLE_MODEL, "body"));
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->mesh->IsSkinned());
  }
  GWTriangleModel* Clone(const GWCloneOptions& options, bool emptyRegistry = true) {
    if (emptyRegistry) GetAssetRegistry().count = 0;
    auto* copy =
        dynamic_cast<GWTriangleModel*>(loader.CreateAsset("body", GW_TYPE_TRIANGLE_MODEL, false, nullptr));
    copy->CopyFrom(source, &options, &loader);
    return copy;
  }
  GWBone* SourceBone(const char* name) { return dynamic_cast<GWBone*>(loader.FindAsset(GW_TYPE_BONE, name)); }

  AssetLoaderClass loader;
  GWTriangleModel* source = nullptr;
};

}  // namespace

TEST_F(MeshClone, AllZeroOptionsShareEverythingButTheVertexAndIndexBlocks) {
  GWTriangleModel* copy = Clone(GWCloneOptions());
  GWTriangleMesh* a = source->mesh;
  GWTriangleMesh* b = copy->mesh;
  EXPECT_EQ(b->cloneFlags, GWTriangleMesh::kCloneSharedMaterials | GWTriangleMesh::kCloneSharedBones |
                               GWTriangleMesh::kCloneSharedSections);
  EXPECT_EQ(b->sections, a->sections);
  EXPECT_EQ(a->sections[0]->referenceCount, 2);
  EXPECT_EQ(b->bones, a->bones);
  EXPECT_EQ(b->SkeletonRoot(), a->SkeletonRoot());
  EXPECT_EQ(b->materialList, a->materialList);
  EXPECT_EQ(a->materialList->referenceCount, 2);
  EXPECT_EQ(b->streamModifiers[0], a->streamModifiers[0]);
  // The words of the buffers (9 and 10) are clear: blocks of the clone's own, same bytes.
  EXPECT_NE(b->vertexBuffer.data, a->vertexBuffer.data);
  EXPECT_EQ(std::memcmp(b->vertexBuffer.data, a->vertexBuffer.data, 4 * 32), 0);
  EXPECT_EQ(b->vertexBuffer.cloneFlags, 0u);
  EXPECT_NE(b->indexBuffer.data, a->indexBuffer.data);
  EXPECT_EQ(b->indexBuffer.data[3], 3);
  EXPECT_TRUE(b->vertexBuffer.bindPoseCopyPresent);
  EXPECT_NE(b->vertexBuffer.bindPose, a->vertexBuffer.bindPose);
  EXPECT_EQ(copy->boxMaximum.x, 25.0f);

  GWCloneOptions share;
  share.words[9] = GW_CLONE_SHARE_VERTICES;
  share.words[10] = GW_CLONE_SHARE_INDICES;
  GWTriangleModel* sharing = Clone(share);
  EXPECT_EQ(sharing->mesh->vertexBuffer.data, a->vertexBuffer.data);
  EXPECT_EQ(sharing->mesh->vertexBuffer.cloneFlags, GWVertexBuffer::kCloneSharedData);
  EXPECT_EQ(sharing->mesh->indexBuffer.data, a->indexBuffer.data);
  EXPECT_EQ(sharing->mesh->indexBuffer.cloneFlags, GWIndexBuffer::kCloneSharedData);
  // Each has a bind pose of its own to skin from.
  EXPECT_NE(sharing->mesh->vertexBuffer.bindPose, a->vertexBuffer.bindPose);
}

TEST_F(MeshClone, AClonePosesAndDrawsAfterItsSourceIsGone) {
  GWCloneOptions share;
  share.words[9] = GW_CLONE_SHARE_VERTICES;
  share.words[10] = GW_CLONE_SHARE_INDICES;
  GWTriangleModel* copy = Clone(share);
  copy->AddRef();
  GWMaterial* material = copy->mesh->materialList->Entry(0);
  ASSERT_NE(material, nullptr);
  // The loader's reference was the source's last: it goes, with its references on what it shares.
  EXPECT_EQ(GWRef::Release(source), 0);
  source = nullptr;
  GWTriangleMesh* m = copy->mesh;
  EXPECT_EQ(m->materialList->Entry(0), material);
  ASSERT_NE(m->Bone(1), nullptr);
  EXPECT_EQ(m->indexBuffer.data[2], 2);
  // Moving b1 by (0, 8, 0) moves the vertices by their weight of it.
  m->Bone(1)->worldMatrix = Translation(20, 8, 0);
  GWVertexStreamModifierSkin::CreateInstances()->twoWeights.Apply(m, m->sections[0], 0);
  for (uint32_t v = 0; v < 4; ++v) {
    const GWVector3 p = MeshTest::PositionOf(m->vertexBuffer, v);
    EXPECT_NEAR(p.x, 10.0f + 5.0f * v, 1e-4f);
    EXPECT_NEAR(p.y, 8.0f * v / 3.0f, 1e-4f);
  }
  GWRef::Release(copy);
}

TEST_F(MeshClone, OwnMaterialsAreCopiesWithUniqueNames) {
  GWCloneOptions options;
  options.words[GW_CLONE_WORD_MESH] = GW_CLONE_OWN_MATERIALS;
  GWTriangleModel* copy = Clone(options);
  auto* original = dynamic_cast<GWFixedMaterial*>(source->mesh->materialList->Entry(0));
  auto* own = dynamic_cast<GWFixedMaterial*>(copy->mesh->materialList->Entry(0));
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, original);
  EXPECT_NE(copy->mesh->materialList, source->mesh->materialList);
  EXPECT_FALSE(copy->mesh->cloneFlags & GWTriangleMesh::kCloneSharedMaterials);
  EXPECT_TRUE(std::regex_match(own->name, std::regex("skin_[0-9]+"))) << own->name;
  EXPECT_EQ(own->materialFlags, original->materialFlags);
  EXPECT_EQ(own->owner, &loader);
  EXPECT_STREQ(original->GetName(), "skin");
  EXPECT_EQ(source->mesh->materialList->Entry(0), original);
}

TEST_F(MeshClone, AnOwnSkeletonIsMadeByNameUnderNodesOfTheSameNames) {
  GWCloneOptions options;
  options.words[GW_CLONE_WORD_ENTITY] = GW_CLONE_CHILDREN | GW_CLONE_NAME;
  options.words[GW_CLONE_WORD_MESH] = GW_CLONE_OWN_SKELETON;
  GWTriangleModel* copy = Clone(options);
  GWTriangleMesh* m = copy->mesh;
  GWBone* b0 = SourceBone("b0");
  GWBone* b1 = SourceBone("b1");
  ASSERT_EQ(m->boneCount, 2u);
  EXPECT_FALSE(m->cloneFlags & GWTriangleMesh::kCloneSharedBones);
  ASSERT_NE(m->Bone(0), nullptr);
  ASSERT_NE(m->Bone(1), nullptr);
  EXPECT_NE(m->Bone(0), b0);
  EXPECT_NE(m->Bone(1), b1);
  EXPECT_EQ(m->Bone(0)->name, "b0");
  EXPECT_EQ(m->Bone(1)->parent, m->Bone(0));
  EXPECT_EQ(m->Bone(0)->backLink, m);
  // The new bones share their bind matrices with the source's.
  EXPECT_EQ(m->Bone(1)->inverseBindMatrix, b1->inverseBindMatrix);
  EXPECT_EQ(m->Bone(1)->localMatrix.GetTranslation().x, 10.0f);
  // A new rig of the source's root's name heads them, brought up to date.
  GWNode* root = m->SkeletonRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name, "rig");
  EXPECT_NE(root, source->mesh->SkeletonRoot());
  EXPECT_EQ(m->Bone(1)->worldMatrix.GetTranslation().x, 20.0f);
  EXPECT_EQ(m->streamModifiers[0], &GWVertexStreamModifierSkin::CreateInstances()->twoWeights);
  EXPECT_TRUE(m->bonesResolved);

  // Bones of the names already made since the registry was emptied are taken as they are.
  GWTriangleModel* second = Clone(options, false);
  EXPECT_EQ(second->mesh->Bone(0), m->Bone(0));
  EXPECT_EQ(second->mesh->Bone(1), m->Bone(1));
  EXPECT_EQ(m->Bone(1)->referenceCount, 3);  // the loader's and each clone's
}

TEST_F(MeshClone, ACloneOfAPosedMeshSkinsFromTheBindPose) {
  // Drawing the source poses its data in place.
  SourceBone("b1")->worldMatrix = Translation(20, 30, 0);
  GWTriangleMesh* a = source->mesh;
  GWVertexStreamModifierSkin::CreateInstances()->twoWeights.Apply(a, a->sections[0], 0);
  ASSERT_GT(MeshTest::PositionOf(a->vertexBuffer, 3).y, 1.0f);
  GWTriangleModel* copy = Clone(GWCloneOptions());
  for (uint32_t v = 0; v < 4; ++v) {
    const GWVector3 bind = MeshTest::BindPositionOf(copy->mesh->vertexBuffer, v);
    EXPECT_EQ(bind.x, 10.0f + 5.0f * v);
    EXPECT_EQ(bind.y, 0.0f);
  }
}

namespace {

// A model "lamp" of one triangle drawn with a material "glow" of the given kind.
std::vector<uint8_t> LampFile(uint32_t materialType) {
  AssetChunkWriter w;
  w.WriteHeader();
  w.WriteObject(materialType, 1, 0, "glow", "NoName");
  w.WriteObject(GW_TYPE_TRIANGLE_MODEL, 2, 0, "lamp", "NoName");
  w.WriteNode(0, GWMatrix44(), GWMatrix44());
  AssetMeshPayload mesh;
  mesh.vertexSize = 12;
  mesh.vertexCount = 3;
  mesh.attributeMask = 0x1;
  mesh.format[0] = {0, 3, GL_FLOAT};
  const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const uint8_t* b = reinterpret_cast<const uint8_t*>(positions);
  mesh.vertices.assign(b, b + sizeof positions);
  mesh.indices = {0, 1, 2};
  AssetMeshSection section;
  section.material = "glow";
  AssetMeshSectionRecord r;
  r.primitiveMode = GL_TRIANGLES;
  r.indexCount = 3;
  r.endVertex = 3;
  section.records.push_back(r);
  mesh.sections.push_back(section);
  w.WriteMesh(mesh);
  return w.Bytes();
}

}  // namespace

TEST(MeshCloneMaterials, EveryMaterialKindLoadsAndIsCopiedForAnOwnMaterialsClone) {
  for (uint32_t kind : {GW_TYPE_FIXED_MATERIAL, GW_TYPE_SHADER_MATERIAL}) {
    SCOPED_TRACE(kind);
    GlimmerwickPlatform::GWClearMessageBoxLog();
    AssetLoaderClass loader;
    const AssetParseStats stats = MeshTest::Load(loader, LampFile(kind));
    EXPECT_EQ(stats.skipped, 0u);
    EXPECT_TRUE(GlimmerwickPlatform::GWMessageBoxLog().empty());
    auto* source = dynamic_cast<GWTriangleModel*>(loader.FindAsset(GW_TYPE_TRIANGLE_MODEL, "lamp"));
    ASSERT_NE(source, nullptr);
    GWMaterial* original = source->mesh->materialList->Entry(0);
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(original->typeId, kind);
    EXPECT_EQ(loader.FindAsset(GW_TYPE_ANY_MATERIAL, "glow"), original);

    GWCloneOptions options;
    options.words[GW_CLONE_WORD_MESH] = GW_CLONE_OWN_MATERIALS;
    // Through the loader, and without one.
    for (AssetFileLoadClass* through :
         {static_cast<AssetFileLoadClass*>(&loader), static_cast<AssetFileLoadClass*>(nullptr)}) {
      auto* copy = new GWTriangleModel();
      copy->CopyFrom(source, &options, through);
      GWMaterial* own = copy->mesh->materialList->Entry(0);
      ASSERT_NE(own, nullptr);
      EXPECT_NE(own, original);
      EXPECT_EQ(own->typeId, kind);
      if (through) {
        EXPECT_TRUE(std::regex_match(own->name, std::regex("glow_[0-9]+"))) << own->name;
      }
      GWRef::Release(copy);
    }
  }
}
