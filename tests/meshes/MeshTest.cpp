// Meshes and models apart from files and clones: component sizes and strides, local and
// accumulated bounds, clip outcodes and the frustum test, the name search through nodes,
// materials and bones, bone resolution, animation forwarding, the skeleton-following
// world update, and what releasing data lets go of.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWBone.h"
#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWDummy.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWMaterialList.h"
#include "engine/gfx/GWMeshSection.h"
#include "engine/gfx/GWShaderMaterial.h"
#include "engine/gfx/GWTriangleMesh.h"
#include "engine/gfx/GWTriangleModel.h"
#include "tests/meshes/MeshFixtures.h"

using namespace GlimmerwickGfx;
using MeshTest::Translation;

namespace {

// A model whose vertices are the points (position only, stride 16).
GWTriangleModel* PointsModel(const std::vector<GWVector3>& points) {
  // Gets no indices, sections or bones, which the bounds do not need. An empty list gives a mesh
  // with no vertices, the case that leaves the box inverted.
  auto* model = new GWTriangleModel();
  GWVertexBuffer& vb = model->mesh->vertexBuffer;
  vb.Allocate(static_cast<uint32_t>(points.size()), 16);
  vb.SetAttribute(GW_ATTRIBUTE_POSITION, 0, 3, GL_FLOAT);
  for (size_t i = 0; i < points.size(); ++i) {
    const float p[3] = {points[i].x, points[i].y, points[i].z};
    std::memcpy(vb.data + 16 * i, p, sizeof p);
  }
  return model;
}

// Sets the box and the world matrix by hand, so the bounds and frustum tests need neither vertices
// nor a world update. Calling ComputeLocalBounds on such a model would replace the box with the
// inverted one.
GWTriangleModel* BoxModel(const GWVector3& lo, const GWVector3& hi, const GWMatrix44& world) {
  auto* model = new GWTriangleModel();
  model->boxMinimum = lo;
  model->boxMaximum = hi;
  model->worldMatrix = world;
  return model;
}

// The tolerance takes up the rounding of the quarter turns, whose angle is only a float's
// approximation.
void ExpectVector(const GWVector3& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-4f);
  EXPECT_NEAR(v.y, y, 1e-4f);
  EXPECT_NEAR(v.z, z, 1e-4f);
}

// A bone and a material that count what reaches them.
struct Counts {
  // One Counts is shared by a material and a bone, so a total of 2 stands for one call to each.
  int applied = 0;
  int attached = 0;
};
class CountingBone : public GWBone {
 public:
  explicit CountingBone(Counts* c) : counts(c) {}
  // Counts the call and reports success without running the base class, so no animation data is
  // needed.
  bool ApplyAnimation(uint32_t, bool) override {
    ++counts->applied;
    return true;
  }
  void SetAnimationSet(GWAnimationSetData*, float, uint32_t) override { ++counts->attached; }
  // Borrowed: the Counts must outlive the bone.
  Counts* counts;
};
class CountingMaterial : public GWFixedMaterial {
 public:
  // Has no override for attaching, so the attached count comes from bones alone.
  explicit CountingMaterial(Counts* c) : counts(c) {}
  bool ApplyAnimation(uint32_t, bool) override {
    ++counts->applied;
    return true;
  }
  Counts* counts;
};

}  // namespace

TEST(MeshData, ComponentSizesAndStrides) {
  const struct {
    uint32_t type, size;
  } sizes[] = {{GL_FLOAT, 4},         {GL_SHORT, 2}, {GL_UNSIGNED_SHORT, 2}, {GL_BYTE, 1},
               {GL_UNSIGNED_BYTE, 1}, {GL_INT, 0},   {GL_DOUBLE, 0},         {0, 0}};
  // The last three rows pin the answer for types outside the handled set, 0 included: a size of 0,
  // not a guess.
  for (const auto& s : sizes) EXPECT_EQ(GetGLTypeSize(s.type), s.size) << s.type;

  GWVertexAttribute format[GWVertexBuffer::kAttributes];
  format[0] = {0, 3, GL_FLOAT};
  format[5] = {12, 2, GL_FLOAT};
  format[10] = {20, 4, GL_UNSIGNED_BYTE};
  // Three floats, two floats and four bytes: 12 + 8 + 4 = 24. The sum is taken over whichever
  // slots have a type, here 0, 5 and 10.
  EXPECT_EQ(GWVertexBuffer::ComputeStride(format), 24u);
  // A descriptor without a type counts for nothing, whatever its component count.
  format[3] = {0, 3, 0};
  EXPECT_EQ(GWVertexBuffer::ComputeStride(format), 24u);
  format[1] = {24, 2, GL_SHORT};
  // Two shorts add 4 bytes.
  EXPECT_EQ(GWVertexBuffer::ComputeStride(format), 28u);
}

TEST(MeshBounds, LocalBoundsAreTheBoxOfThePositions) {
  GWTriangleModel* quad = PointsModel({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
  quad->ComputeLocalBounds();
  ExpectVector(quad->boxMinimum, -1, -1, 0);
  ExpectVector(quad->boxMaximum, 1, 1, 0);
  // Locked, or without vertices, the box is the inverted one.
  const float big = std::numeric_limits<float>::max();
  // The flag is set by hand after a good box was computed, so the check below shows that the old
  // box is overwritten and not kept.
  quad->mesh->vertexBuffer.lockFlag = 1;
  quad->ComputeLocalBounds();
  EXPECT_EQ(quad->boxMinimum.x, big);
  EXPECT_EQ(quad->boxMaximum.z, -big);
  quad->mesh->vertexBuffer.Unlock();
  GWTriangleModel* empty = PointsModel({});
  empty->ComputeLocalBounds();
  EXPECT_EQ(empty->boxMinimum.y, big);
  EXPECT_EQ(empty->boxMaximum.y, -big);
  GWRef::Release(quad);
  GWRef::Release(empty);
}

TEST(MeshBounds, AccumulatedBoundsEncloseEveryModelOfTheTree) {
  // root (a dummy) -> a model at x 10, its child turned a quarter about Z at (0, 20, 0);
  // a following sibling with the inverted box of a mesh without vertices; a material
  // holding a model below it is no node and is not walked into.
  auto* root = new GWDummy();
  // Covers x 9 to 11 in the world.
  GWTriangleModel* a = BoxModel({-1, -1, -1}, {1, 1, 1}, Translation(10, 0, 0));
  GWMatrix44 turned;
  turned.SetRotationZ(1.5707964f);
  turned.SetTranslation(GWVector3(0, 20, 0));
  // The matrix is b's whole world placement; it is not combined with that of its parent a.
  GWTriangleModel* b = BoxModel({0, 0, 0}, {2, 1, 1}, turned);
  GWTriangleModel* empty = PointsModel({});
  // Leaves the box inverted. Were its corners, at plus and minus the largest float, transformed
  // and folded in like others, they would swamp the result.
  empty->ComputeLocalBounds();
  auto* material = new GWFixedMaterial();
  GWTriangleModel* hidden = BoxModel({-500, -500, -500}, {500, 500, 500}, GWMatrix44());
  GWRef::AddChild(root, empty);
  GWRef::AddChild(root, a);
  GWRef::AddChild(a, b);
  GWRef::AddChild(root, material);
  // Its box reaches 500 each way, so walking into the material would show in both results below.
  GWRef::AddChild(material, hidden);

  const float big = std::numeric_limits<float>::max();
  // Starts inverted, so the first box folded in sets both corners.
  GWVector3 lo(big, big, big), hi(-big, -big, -big);
  GWTriangleModel::AccumulateBounds(root, lo, hi, true);
  // b's corners turned: x from -1 to 0, y from 20 to 22.
  ExpectVector(lo, -1, -1, -1);
  // x 11 and z 1 come from a, y 22 from b. In the lower corner x -1 is b's and the rest a's.
  ExpectVector(hi, 11, 22, 1);

  GWVector3 lo2(big, big, big), hi2(-big, -big, -big);
  // With false the world matrices are left out and the boxes are joined as they stand: a's -1 to 1
  // with b's 0 to (2, 1, 1).
  GWTriangleModel::AccumulateBounds(root, lo2, hi2, false);
  ExpectVector(lo2, -1, -1, -1);
  ExpectVector(hi2, 2, 1, 1);

  // Drops the test's own references. The parents hold theirs, so releasing a child before its
  // parent is fine.
  for (GWRef* r : std::vector<GWRef*>{hidden, material, b, a, empty, root}) GWRef::Release(r);
}

TEST(MeshBounds, OutcodesAndTheFrustumTest) {
  const struct {
    float c[4];
    uint32_t code;
  } codes[] = {{{0, 0, 0, 1}, 0x0},  {{2, 0, 0, 1}, 0x1},   {{0, 2, 0, 1}, 0x2},   {{0, 0, 2, 1}, 0x4},
               {{-2, 0, 0, 1}, 0x8}, {{0, -2, 0, 1}, 0x10}, {{0, 0, -2, 1}, 0x20}, {{3, -3, 3, 1}, 0x15},
               {{1, 1, 1, 1}, 0x0},  {{0, 0, 0, -1}, 0x3f}};
  // Bits 0x1, 0x2 and 0x4 mean x, y or z above w; 0x8, 0x10 and 0x20 mean below -w. So (3, -3, 3,
  // 1) gives 0x1 + 0x10 + 0x4 = 0x15. A point exactly on a limit is inside, and with w = -1 the
  // origin fails all six.
  for (const auto& c : codes)
    EXPECT_EQ(GWTriangleModel::ComputeOutcode(c.c), c.code) << c.c[0] << c.c[1] << c.c[2];

  auto* camera = new GWCamera();
  // Looking along +y with z up, world x runs to the right and world z upward, which is what ties
  // the boxes below to their bits.
  GWNode::LookAt(camera, GWVector3(0, -100, 0), GWVector3(0, 0, 0), GWVector3(0, 0, 1));
  GWCamera::UpdateViewMatrix(camera);
  const struct {
    const char* what;
    GWVector3 lo, hi;
    GWMatrix44 world;
    uint32_t result;
  } boxes[] = {
      {"straddling the view", {-50, -50, -50}, {50, 50, 50}, GWMatrix44(), 0},
      {"wholly to the right", {-1, -1, -1}, {1, 1, 1}, Translation(500, 0, 0), 0x1},
      {"wholly above", {-1, -1, -1}, {1, 1, 1}, Translation(0, 0, 500), 0x2},
      {"wholly to the left", {-1, -1, -1}, {1, 1, 1}, Translation(-500, 0, 0), 0x8},
      {"placed by its world matrix into view", {499, -1, -1}, {501, 1, 1}, Translation(-500, 0, 0), 0},
  };
  // A bit stays in the result when the whole box is past that side, and 0 means it may be seen. In
  // the last row the local box at x 499 to 501 lands on -1 to 1, so testing it without its world
  // matrix would cull it.
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.what);
    GWTriangleModel* model = BoxModel(b.lo, b.hi, b.world);
    EXPECT_EQ(GWTriangleModel::IsInFrustum(model, camera), b.result == 0);
    // Written by the call above, so it is read after it.
    EXPECT_EQ(model->frustumResult, b.result);
    GWRef::Release(model);
  }
  GWRef::Release(camera);
}

TEST(MeshNames, FindChildLooksThroughNodesThenMaterialsThenBones) {
  AssetLoaderClass loader;
  auto* model =
      dynamic_cast<GWTriangleModel*>(loader.CreateAsset("model", GW_TYPE_TRIANGLE_MODEL, false, nullptr));
  GWRef* dummy = loader.CreateAsset("hand", GW_TYPE_DUMMY, false, nullptr);
  GWRef::AddChild(model, dummy);
  auto* fixed = dynamic_cast<GWMaterial*>(loader.CreateAsset("skin", GW_TYPE_FIXED_MATERIAL, false, nullptr));
  // Made outside the loader, so the test releases it itself at the end.
  auto* shader = new GWShaderMaterial();
  shader->name = "glow";
  auto* bone = dynamic_cast<GWBone*>(loader.CreateAsset("hand", GW_TYPE_BONE, false, nullptr));
  GWTriangleMesh* mesh = model->mesh;
  mesh->materialList->Resize(3);
  mesh->materialList->SetEntry(0, fixed);
  // Entry 1 stays empty: the search has to step over it to reach the shader material.
  mesh->materialList->SetEntry(2, shader);
  mesh->AllocBones(1);
  mesh->SetBone(0, bone);
  // The dummy child and the bone are both called "hand". An exact type picks either one;
  // GW_TYPE_ANY gives the bone, though the dummy is a child node. Names compare by case, so "Skin"
  // finds nothing, and a material type finds only its own kind unless it is GW_TYPE_ANY_MATERIAL.
  const struct {
    const char* name;
    uint32_t type;
    GWRef* found;
  } cases[] = {
      {"skin", GW_TYPE_ANY_MATERIAL, fixed},
      {"skin", GW_TYPE_FIXED_MATERIAL, fixed},
      {"skin", GW_TYPE_ANY, fixed},
      {"skin", GW_TYPE_SHADER_MATERIAL, nullptr},
      {"glow", GW_TYPE_FIXED_MATERIAL, nullptr},
      {"glow", GW_TYPE_SHADER_MATERIAL, shader},
      {"hand", GW_TYPE_BONE, bone},
      {"hand", GW_TYPE_DUMMY, dummy},
      {"hand", GW_TYPE_ANY, bone},
      {"model", GW_TYPE_TRIANGLE_MODEL, model},
      {"Skin", GW_TYPE_ANY_MATERIAL, nullptr},
      {"hand", GW_TYPE_TEXTURE, nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(model->FindChild(c.name, c.type), c.found) << c.name << " " << c.type;
  GWRef::Release(shader);
}

TEST(MeshNames, BoneNamesResolveOnceToBonesOfTheCurrentFile) {
  AssetLoaderClass loader;
  // The registry is reached without the loader, so it is emptied lest names from earlier tests
  // answer the lookup.
  GetAssetRegistry().count = 0;
  GWRef* hip = loader.CreateAsset("hip", GW_TYPE_BONE, false, nullptr);
  GWTriangleMesh* mesh =
      dynamic_cast<GWTriangleModel*>(loader.CreateAsset("m", GW_TYPE_TRIANGLE_MODEL, false, nullptr))->mesh;
  mesh->AllocBones(2);
  mesh->SetBoneName(0, "hip");
  mesh->SetBoneName(1, "knee");
  mesh->ResolveReferences(&loader);
  EXPECT_EQ(mesh->Bone(0), hip);
  // No bone has this name yet; the slot stays empty and the other slot is still bound.
  EXPECT_EQ(mesh->Bone(1), nullptr);
  EXPECT_EQ(mesh->SkeletonRoot(), nullptr);
  // A bone made later, even of the name, is never bound: resolution happens once.
  loader.CreateAsset("knee", GW_TYPE_BONE, false, nullptr);
  // The name is given again with a matching bone now at hand, so an empty slot afterwards means
  // that no second lookup took place.
  mesh->SetBoneName(1, "knee");
  mesh->ResolveReferences(&loader);
  EXPECT_EQ(mesh->Bone(1), nullptr);
}

TEST(MeshAnimation, ModelsAnimateTheirMaterialsAndBones) {
  Counts counts;
  auto* model = new GWTriangleModel();
  auto* material = new CountingMaterial(&counts);
  auto* bone = new CountingBone(&counts);
  model->mesh->materialList->Resize(2);
  // Material entry 0 and bone slot 1 are left empty, so the forwarding must pass over gaps in both
  // lists.
  model->mesh->materialList->SetEntry(1, material);
  model->mesh->AllocBones(2);
  model->mesh->SetBone(0, bone);
  EXPECT_TRUE(model->ApplyAnimation(100, false));
  // One call for the material and one for the bone.
  EXPECT_EQ(counts.applied, 2);
  EXPECT_TRUE(model->entityFlags & GW_ENTITY_ANIMATED);
  // Attaching an entry to the model reaches every bone of its mesh too.
  model->SetAnimationSet(nullptr, 1.0f, 0);
  EXPECT_EQ(counts.attached, 1);
  GWRef::Release(material);
  GWRef::Release(bone);
  GWRef::Release(model);
}

TEST(MeshSkeleton, AModelFollowsItsSkeletonRootWhileTheRootLasts) {
  auto* rig = new GWDummy();
  rig->localMatrix = Translation(10, 0, 0);
  auto* bone = new GWBone();
  GWRef::AddChild(rig, bone);
  GWTriangleModel* model = MeshTest::MakeSkinnedModel({{0, 0, 0, 1, 0, 0, 0}}, 1);
  model->mesh->SetBone(0, bone);
  // The mesh does not keep the root alive; the test's reference is the only one.
  model->mesh->skeletonRoot = rig;
  model->localMatrix = Translation(1, 0, 0);
  // The rig goes first, since the model's update reads the rig's world matrix.
  rig->UpdateWorldTransform(nullptr);
  model->UpdateWorldTransform(nullptr);
  // The rig's 10 plus the model's own 1, although no parent matrix was passed.
  ExpectVector(model->worldMatrix.GetTranslation(), 11, 0, 0);
  // The root goes (held by nobody else): the model no longer follows it.
  GWRef::Release(rig);
  EXPECT_EQ(model->mesh->SkeletonRoot(), nullptr);
  // Asks for a recompute, as the model's own matrix has not changed since the last update.
  model->nodeFlags |= GW_NODE_DIRTY;
  const GWMatrix44 given = Translation(0, 5, 0);
  model->UpdateWorldTransform(&given);
  // The model's own x 1 under the given y 5; the rig's 10 is gone.
  ExpectVector(model->worldMatrix.GetTranslation(), 1, 5, 0);
  GWRef::Release(bone);
  GWRef::Release(model);
}

TEST(MeshRelease, ReleasingDataLetsGoOfEverythingOnce) {
  auto* material = new GWFixedMaterial();
  auto* bone = new GWBone();
  GWTriangleModel* model = MeshTest::MakeSkinnedModel({{0, 0, 0, 1, 0, 0, 0}, {1, 0, 0, 1, 0, 0, 0}}, 2);
  GWTriangleMesh* mesh = model->mesh;
  mesh->materialList->Resize(1);
  mesh->materialList->SetEntry(0, material);
  mesh->SetBone(1, bone);
  // The test's reference and the list's; for the bone, the test's and the slot's.
  EXPECT_EQ(material->referenceCount, 2);
  EXPECT_EQ(bone->referenceCount, 2);
  mesh->ReleaseData();
  mesh->ReleaseData();  // a second time finds nothing more to let go of
  // Still 1 after two calls: a second release would have taken the test's own reference and freed
  // the material under it.
  EXPECT_EQ(material->referenceCount, 1);
  EXPECT_EQ(bone->referenceCount, 1);
  EXPECT_EQ(mesh->vertexBuffer.data, nullptr);
  EXPECT_EQ(mesh->vertexBuffer.bindPose, nullptr);
  EXPECT_EQ(mesh->sectionCount, 0u);
  EXPECT_EQ(mesh->streamModifiers[0], nullptr);
  // The model draws nothing without a mesh until it makes a new one.
  model->ReleaseData();
  EXPECT_EQ(model->mesh, nullptr);
  // The search must cope with a model that has no mesh.
  EXPECT_EQ(model->FindChild("x", GW_TYPE_BONE), nullptr);
  model->CreateData();
  ASSERT_NE(model->mesh, nullptr);
  // The new mesh has to point back at its model, as the first one did.
  EXPECT_EQ(model->mesh->backLink, model);
  GWRef::Release(model);
  GWRef::Release(material);
  GWRef::Release(bone);
}

TEST(MeshRelease, AResizedMaterialListReleasesWhatItHeld) {
  auto* material = new GWFixedMaterial();
  auto* list = new GWMaterialList();
  list->Resize(2);
  list->SetEntry(0, material);
  list->SetEntry(1, material);
  // The test's reference and one for each entry, although both hold the same material.
  EXPECT_EQ(material->referenceCount, 3);
  list->Resize(1);
  // Both entries are let go, even entry 0, which would fit the new size: resizing does not carry
  // contents over.
  EXPECT_EQ(material->referenceCount, 1);
  EXPECT_EQ(list->Entry(0), nullptr);
  list->SetEntry(0, material);
  auto* copy = new GWMaterialList();
  // With null for the other two arguments the copy shares the material instead of cloning it,
  // taking a reference: the test, list and copy make 3.
  copy->CopyFrom(list, nullptr, nullptr);
  EXPECT_EQ(copy->Entry(0), material);
  EXPECT_EQ(material->referenceCount, 3);
  GWRef::Release(list);
  GWRef::Release(copy);
  EXPECT_EQ(material->referenceCount, 1);
  GWRef::Release(material);
}
