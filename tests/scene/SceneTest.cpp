// The render queue over a recording GL: registration walks, the per-frame rebuild (hidden
// nodes, frustum culling, animation, one entry per material), the full-list boxes, both
// sorts, the passes and their shared pushes, the particle manager's advance and draw, and
// trees removed while the queue is animating them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/framework/GWFrameClock.h"
#include "engine/gfx/GWBone.h"
#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWDummy.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWMaterialList.h"
#include "engine/gfx/GWMeshSection.h"
#include "engine/gfx/GWParticleManager.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWScene.h"
#include "engine/gfx/GWShaderMaterial.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTexture.h"
#include "engine/gfx/GWTriangleMesh.h"
#include "engine/gfx/GWTriangleModel.h"
#include "engine/platform/GWMessageBox.h"
#include "tests/renderer/RecordingGL.h"

using namespace GlimmerwickGfx;
using Animations = std::vector<std::pair<uint32_t, bool>>;

namespace {

// A model whose animation calls are recorded; onAnimate runs inside ApplyAnimation, as an
// animation's listener would.
class TestModel : public GWTriangleModel {
 public:
  // Records the call before running the hook, so the entry exists even when the hook removes this
  // model from the scene. The animated flag is set by hand because the base implementation isn't
  // called, and the render tests check that Render clears it.
  bool ApplyAnimation(uint32_t time, bool flag) override {
    animations.emplace_back(time, flag);
    entityFlags |= GW_ENTITY_ANIMATED;
    if (onAnimate) onAnimate();
    return true;
  }
  Animations animations;
  std::function<void()> onAnimate;
};

// Records its animation calls like TestModel, but has no hook and leaves entityFlags alone.
class TestDummy : public GWDummy {
 public:
  bool ApplyAnimation(uint32_t time, bool flag) override {
    animations.emplace_back(time, flag);
    return true;
  }
  Animations animations;
};

// Stands in for the particle manager and never calls the base Update or Render, so particles add
// nothing to the recorded draw calls. Tests can still set the inherited clock and clockSpeed.
class RecordingParticles : public GWParticleManager {
 public:
  struct Call {
    GWCamera* camera;
    float seconds, ticks;
    uint32_t rate;
  };
  void Update(GWCamera* c, float seconds, float ticks, uint32_t rate) override {
    updates.push_back({c, seconds, ticks, rate});
  }
  void Render(GWCamera* c) override { renders.push_back(c); }
  std::vector<Call> updates;
  std::vector<GWCamera*> renders;
};

// The eye sits at y = -100 and looks at the origin, so depth runs along +y: a model at y = -90 is
// 10 away, and one at y = -300 is behind the camera. Tests rely on these distances for sort keys
// and culling.
class Queue : public testing::Test {
 protected:
  void SetUp() override {
    r = GWRenderer::Instance();
    r->ApplyPictureGeometry(1024, 600, 1024, 600, 10.0f);
    r->InitDrawing();
    camera.eye = GWVector3(0.0f, -100.0f, 0.0f);
    GWCamera::SetTarget(&camera, GWVector3(0.0f, 0.0f, 0.0f));
    GWCamera::UpdateViewMatrix(&camera);
    r->currentCamera = &camera;
    // The pointer is kept only to read the recordings; TearDown disposes of the manager through
    // DestroyInstance and not through this pointer.
    particles = new RecordingParticles();
    GWParticleManager::SetInstance(particles);
    // Animation calls are expected to carry this 1234 as their time. The half-second frame keeps
    // the particle arithmetic exact.
    clock.now = 1234;
    clock.frameSeconds = 0.5f;
    clock.framesPerSecond = 30;
    // The message box log is shared by the whole process, so boxes from an earlier test would
    // otherwise be counted in this one.
    GlimmerwickPlatform::GWClearMessageBoxLog();
    // Comes last so that GL calls made by InitDrawing don't show up in a test's counts.
    gl.Clear();
  }
  void TearDown() override {
    // The scene goes first, giving up its references while the kept objects still have their own.
    // The kept objects are then released newest first, and the renderer goes last because it must
    // outlast everything that may draw or free through it.
    scene.reset();
    for (auto it = held.rbegin(); it != held.rend(); ++it) GWRef::Release(*it);
    GWParticleManager::DestroyInstance();
    r->currentCamera = nullptr;
    GWRenderer::DestroyInstance();
  }
  // Takes over the reference an object is created with and gives it up in TearDown. Pass a new
  // object once only, since a second Keep would release it twice. An object that is kept and
  // registered in one scene therefore has a count of 2.
  template <typename T>
  T* Keep(T* object) {
    held.push_back(object);
    return object;
  }
  // A textureName of 0 leaves the material without a texture. Otherwise the GL name is written
  // straight into the texture, so a test can choose the value the opaque sort compares.
  GWFixedMaterial* Opaque(uint32_t textureName = 0) {
    GWFixedMaterial* m = Keep(new GWFixedMaterial());
    if (textureName) {
      GWTexture* t = Keep(new GWTexture());
      t->glName = textureName;
      m->SetTexture(0, t);
    }
    return m;
  }
  // The bias is added to the distance from the eye to give the sort key, so a positive bias makes
  // an entry sort as if it were farther away.
  GWFixedMaterial* Transparent(float bias = 0.0f) {
    GWFixedMaterial* m = Keep(new GWFixedMaterial());
    m->materialFlags = GW_MATERIAL_TRANSPARENT;
    m->sortBias = bias;
    return m;
  }
  // A model at (x, y, z) whose section i is drawn with materials[i] and draws tag + i
  // indices, so the recorded draw counts tell the entries apart.
  TestModel* Model(const std::vector<GWMaterial*>& materials, int tag = 1, GWVector3 at = GWVector3()) {
    TestModel* m = Keep(new TestModel());
    GWTriangleMesh* mesh = m->mesh;
    mesh->vertexBuffer.Allocate(4, 16);
    mesh->vertexBuffer.SetAttribute(0, 0, 3, GL_FLOAT);
    mesh->indexBuffer.Allocate(1024);
    const uint32_t n = static_cast<uint32_t>(materials.size());
    // Sections and material entries are given the same count because index i pairs them up:
    // section i is drawn with material i.
    mesh->AllocSections(n);
    mesh->materialList->Resize(n);
    for (uint32_t i = 0; i < n; ++i) {
      mesh->sections[i]->primitiveMode = GL_TRIANGLES;
      mesh->sections[i]->indexCount = static_cast<uint32_t>(tag) + i;
      mesh->materialList->SetEntry(i, materials[i]);
    }
    GWNode::SetPosition(m, at);
    return m;
  }
  std::vector<GLsizei> DrawCounts() const {
    std::vector<GLsizei> counts;
    for (const auto& d : gl.draws) counts.push_back(d.count);
    return counts;
  }
  // Joins caption and text with a bar, so a box with an empty caption reads as "|text".
  std::vector<std::string> Boxes() const {
    std::vector<std::string> out;
    for (const auto& b : GlimmerwickPlatform::GWMessageBoxLog()) out.push_back(b.caption + "|" + b.text);
    return out;
  }

  RecordingGL gl;
  GWRenderer* r = nullptr;
  GWCamera camera;
  GWFrameClock clock;
  RecordingParticles* particles = nullptr;
  std::unique_ptr<GWScene> scene = std::make_unique<GWScene>();
  // Plain pointers, each standing for one reference that TearDown must release; the vector itself
  // releases nothing.
  std::vector<GWRef*> held;
};

}  // namespace

TEST_F(Queue, ThreeMaterialsTwoTransparentGiveOneOpaqueAndTwoTransparentEntries) {
  GWFixedMaterial* a = Opaque();
  GWFixedMaterial* b = Transparent();
  GWFixedMaterial* c = Opaque();
  c->SetDiffuseColour(1, 1, 1, 0.5f);  // transparent by its alpha
  TestModel* m = Model({a, b, c});
  scene->AddNodeTree(m);
  scene->Update(&clock);
  ASSERT_EQ(scene->opaqueCount, 1u);
  ASSERT_EQ(scene->transparentCount, 2u);
  EXPECT_EQ(scene->opaque[0].model, m);
  EXPECT_EQ(scene->opaque[0].material, a);
  EXPECT_EQ(scene->opaque[0].index, 0u);
  // Both transparent sections belong to one model and have equal keys, so their order isn't
  // tested. The sum 1 + 2 = 3 accepts either order.
  EXPECT_EQ(scene->transparent[0].index + scene->transparent[1].index, 3u);
  // Rebuilt from nothing each frame.
  scene->Update(&clock);
  // If the lists were appended to without a reset, the counts would now be 2 and 4.
  EXPECT_EQ(scene->opaqueCount, 1u);
  EXPECT_EQ(scene->transparentCount, 2u);

  scene->Render();
  // The opaque section first, then both transparent ones, under one push.
  EXPECT_EQ(DrawCounts().front(), 1);
  EXPECT_EQ(DrawCounts().size(), 3u);
  EXPECT_EQ(gl.Count("PushMatrix"), 2u);  // one a pass
  // A depth of zero shows that every push was matched by a pop.
  EXPECT_EQ(r->ModelMatrixDepth(), 0u);
}

TEST_F(Queue, TransparentEntriesDrawFarthestKeyFirst) {
  // Distances 10 and 20 from the eye, biases 15 and 0: keys 25 and 20.
  TestModel* near = Model({Transparent(15.0f)}, 3, GWVector3(0, -90, 0));
  TestModel* far = Model({Transparent(0.0f)}, 6, GWVector3(0, -80, 0));
  scene->AddNodeTree(far);
  scene->AddNodeTree(near);
  scene->Update(&clock);
  ASSERT_EQ(scene->transparentCount, 2u);
  EXPECT_EQ(scene->transparent[0].model, near);
  EXPECT_NEAR(scene->transparent[0].sortKey, 25.0f, 1e-3f);
  EXPECT_NEAR(scene->transparent[1].sortKey, 20.0f, 1e-3f);
  scene->Render();
  // The draw counts are the models' tags, so 3 then 6 means the nearer model was drawn first, on
  // the strength of its bias alone.
  EXPECT_EQ(DrawCounts(), (std::vector<GLsizei>{3, 6}));

  // Without the bias the nearer one is drawn last.
  scene->transparent[0].material->sortBias = 0.0f;
  static_cast<GWFixedMaterial*>(near->mesh->materialList->Entry(0))->sortBias = 0.0f;
  // Keys are worked out again in Update, so the changed bias takes effect here: the keys become 10
  // and 20, which puts the farther model in front.
  scene->Update(&clock);
  EXPECT_EQ(scene->transparent[0].model, far);
}

TEST_F(Queue, OpaqueEntriesSortByTextureNameHigherFirstAndUntexturedLast) {
  GWShaderMaterial* shader = Keep(new GWShaderMaterial());
  GWFixedMaterial* untextured = Opaque();
  GWFixedMaterial* t3 = Opaque(3);
  GWFixedMaterial* t7 = Opaque(7);
  GWFixedMaterial* t5 = Opaque(5);
  GWFixedMaterial* t9 = Opaque(9);
  // Only the current layer counts.
  GWFixedMaterial* layer1 = Opaque(2);
  GWTexture* t11 = Keep(new GWTexture());
  t11->glName = 11;
  layer1->SetTexture(1, t11);
  // Layer 0 holds texture 2 and layer 1 holds 11. With layer 1 current the material sorts as 11,
  // ahead of 9; judged by layer 0 it would land behind 3.
  layer1->currentLayer = 1;
  TestModel* first = Model({untextured, t3, shader, t7}, 10);
  TestModel* second = Model({t5, t9, layer1}, 20);
  scene->AddNodeTree(first);
  scene->AddNodeTree(second);
  scene->Update(&clock);
  ASSERT_EQ(scene->opaqueCount, 7u);
  std::vector<GWMaterial*> order;
  for (uint32_t i = 0; i < scene->opaqueCount; ++i) order.push_back(scene->opaque[i].material);
  // Untextured ones (and the shader material) keep the order they were queued in.
  EXPECT_EQ(order, (std::vector<GWMaterial*>{layer1, t9, t7, t5, t3, untextured, shader}));

  // Entries of one model in a row share its push: second, first, second, first.
  scene->Render();
  // The first model's sections draw 10 to 13 indices and the second's 20 to 22. In sorted order
  // the runs are 22 21, then 13, then 20, then 11 10 12: four changes of model, hence four pushes.
  EXPECT_EQ(DrawCounts(), (std::vector<GLsizei>{22, 21, 13, 20, 11, 10, 12}));
  EXPECT_EQ(gl.Count("PushMatrix"), 4u);
  EXPECT_EQ(gl.Count("PopMatrix"), 4u);
}

TEST_F(Queue, ModelQueuedButNotDrawnKeepsThePushOfTheModelAround) {
  TestModel* a = Model({Opaque(9), Opaque(7)}, 10);
  TestModel* hidden = Model({Opaque(8)}, 20);
  // This flag acts only at draw time: the model still animates and still takes a place in the
  // opaque list.
  hidden->nodeFlags |= GW_NODE_NOT_DRAWN;
  scene->AddNodeTree(a);
  scene->AddNodeTree(hidden);
  scene->Update(&clock);
  ASSERT_EQ(scene->opaqueCount, 3u);
  EXPECT_EQ(hidden->animations.size(), 1u);  // animated and culled all the same
  scene->Render();
  EXPECT_EQ(DrawCounts(), (std::vector<GLsizei>{10, 11}));
  // Texture 8 sorts the undrawn entry between 9 and 7 of the other model. Had it ended that
  // model's run, there would be two pushes here.
  EXPECT_EQ(gl.Count("PushMatrix"), 1u);
}

TEST_F(Queue, HiddenNodesAreSkippedEachOnItsOwn) {
  TestDummy* root = Keep(new TestDummy());
  TestModel* child = Model({Opaque()});
  GWRef::AddChild(root, child);
  scene->AddNodeTree(root);
  EXPECT_EQ(scene->registered.count, 2u);

  // A hidden root: skipped with its animation; its registered child still queued.
  root->nodeFlags |= GW_NODE_HIDDEN;
  // Update goes through the registered nodes one by one and not down the tree, so a hidden parent
  // doesn't shield its children.
  scene->Update(&clock);
  EXPECT_TRUE(root->animations.empty());
  EXPECT_EQ(child->animations, (Animations{{1234, false}}));
  EXPECT_EQ(scene->opaqueCount, 1u);

  // Hiding the whole subtree hides the child too.
  GWNode::SetFlagsRecursive(root, GW_NODE_HIDDEN);
  scene->Update(&clock);
  // Still 1 from the previous update: a node with its own hidden flag isn't animated again.
  EXPECT_EQ(child->animations.size(), 1u);
  EXPECT_EQ(scene->opaqueCount, 0u);
  GWNode::ClearFlagsRecursive(root, GW_NODE_HIDDEN);
  scene->Update(&clock);
  EXPECT_EQ(root->animations, (Animations{{1234, false}}));
  EXPECT_EQ(scene->opaqueCount, 1u);
}

TEST_F(Queue, ModelsOutsideTheFrustumAnimateOffScreenAndQueueNothing) {
  TestModel* inside = Model({Opaque()}, 1, GWVector3(0, 0, 0));
  TestModel* behind = Model({Opaque()}, 2, GWVector3(0, -300, 0));
  TestModel* right = Model({Transparent()}, 3, GWVector3(500, 0, 0));
  TestDummy* dummy = Keep(new TestDummy());
  // The element type is spelled out because a braced list of different pointer types can't be
  // deduced.
  for (GWRef* n : std::initializer_list<GWRef*>{inside, behind, right, dummy}) scene->AddNodeTree(n);
  scene->Update(&clock);
  EXPECT_EQ(inside->animations, (Animations{{1234, false}}));
  // The second value is true for a model outside the view. It still animates, so its pose keeps up
  // with the clock, but it queues no entry.
  EXPECT_EQ(behind->animations, (Animations{{1234, true}}));
  EXPECT_EQ(right->animations, (Animations{{1234, true}}));
  // The dummy gets false, as a visible model does, and adds nothing to either list.
  EXPECT_EQ(dummy->animations, (Animations{{1234, false}}));
  EXPECT_EQ(inside->frustumResult, 0u);
  EXPECT_NE(behind->frustumResult, 0u);
  EXPECT_NE(right->frustumResult & 0x1u, 0u);  // wholly beyond the right plane
  EXPECT_EQ(scene->opaqueCount, 1u);
  EXPECT_EQ(scene->transparentCount, 0u);
  // Roots were brought up to date before the test.
  EXPECT_EQ(behind->worldMatrix.m[13], -300.0f);
}

// Each list holds 200 entries, one per section and not per distinct material, so 201 sections
// sharing a single material still overflow it by one.
TEST_F(Queue, AFullListDropsTheEntryAndShowsItsBoxOnce) {
  std::vector<GWMaterial*> opaque(201), transparent(201);
  GWFixedMaterial* o = Opaque();
  GWFixedMaterial* t = Transparent();
  for (auto& m : opaque) m = o;
  for (auto& m : transparent) m = t;
  TestModel* many = Model(opaque, 1);
  scene->AddNodeTree(many);
  scene->Update(&clock);
  EXPECT_EQ(scene->opaqueCount, 200u);
  EXPECT_EQ(scene->opaqueDropped, 1u);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"|cpp\\GWScene,285"});
  scene->Render();
  EXPECT_EQ(gl.draws.size(), 200u);
  // The 201st section is the one left out.
  EXPECT_EQ(gl.draws.back().count, 200);

  scene->Update(&clock);
  // The drop count builds up over frames, unlike the entry count, which is rebuilt. The box isn't
  // shown a second time.
  EXPECT_EQ(scene->opaqueDropped, 2u);
  EXPECT_EQ(Boxes().size(), 1u);

  TestModel* glass = Model(transparent, 1);
  scene->AddNodeTree(glass);
  scene->Update(&clock);
  EXPECT_EQ(scene->transparentCount, 200u);
  EXPECT_EQ(scene->transparentDropped, 1u);
  // The transparent list remembers its own box separately, so it still shows one after the opaque
  // list has shown its own.
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"|cpp\\GWScene,285", "|cpp\\GWScene,271"}));
}

TEST_F(Queue, AddNodeTreeRegistersModelsAndDummiesOnceAndWalksParentlessBones) {
  TestDummy* root = Keep(new TestDummy());
  TestModel* body = Model({Opaque()});
  GWCamera* cam = Keep(new GWCamera());
  GWSprite2D* sprite = Keep(new GWSprite2D());
  TestDummy* sibling = Keep(new TestDummy());
  GWRef::AddChild(root, sibling);
  GWRef::AddChild(root, body);
  GWRef::AddChild(body, cam);
  GWRef::AddChild(body, sprite);
  // The body's skeleton hangs outside the tree; a weapon is attached to its hand bone.
  GWBone* pelvis = Keep(new GWBone());
  GWBone* hand = Keep(new GWBone());
  GWRef::AddChild(pelvis, hand);
  TestModel* weapon = Model({Opaque()});
  // The weapon can be reached only by way of the body's bones: the pelvis has no parent, so a walk
  // down the root's children alone would miss it.
  GWRef::AddChild(hand, weapon);
  body->mesh->boneCount = 2;
  // The array lives on this test's stack and the mesh only borrows it, so the pointer has to be
  // cleared before the body is destroyed in TearDown.
  GWBone* bones[2] = {pelvis, hand};
  body->mesh->bones = bones;
  body->mesh->bonesResolved = 1;

  scene->AddNodeTree(root);
  // Adding the same tree again must neither register a node twice nor take a second reference; the
  // counts below would give either away.
  scene->AddNodeTree(root);
  EXPECT_EQ(scene->registered.count, 4u);
  for (GWRef* n : std::initializer_list<GWRef*>{root, sibling, body, weapon}) {
    EXPECT_TRUE(scene->IsRegistered(n));
    // One reference is the test's own and one is the scene's.
    EXPECT_EQ(n->referenceCount, 2);
    EXPECT_EQ(static_cast<GWEntity*>(n)->entityFlags & GW_ENTITY_QUEUED, GW_ENTITY_QUEUED);
  }
  for (GWRef* n : std::initializer_list<GWRef*>{cam, sprite, pelvis, hand}) {
    EXPECT_FALSE(scene->IsRegistered(n));
    // These nodes are walked through to reach others, but the scene takes no reference to them.
    EXPECT_EQ(n->referenceCount, 1);
  }

  // A second scene holds a reference of its own.
  GWScene other;
  other.AddNodeTree(root);
  EXPECT_EQ(body->referenceCount, 3);

  // Removing the tree walks the bones again and unregisters the weapon too.
  scene->RemoveNodeTree(root);
  EXPECT_EQ(scene->registered.count, 0u);
  // What remains is the test's reference and the second scene's.
  EXPECT_EQ(body->referenceCount, 2);
  EXPECT_EQ(weapon->referenceCount, 2);
  other.RemoveNodeTree(root);
  EXPECT_EQ(body->referenceCount, 1);
  EXPECT_EQ(body->entityFlags & GW_ENTITY_QUEUED, 0);
  // Detaches the stack array before the model is released.
  body->mesh->bones = nullptr;
  body->mesh->boneCount = 0;
}

// The root bone has no parent, so walking the model leads to the bone, and the bone's children
// lead back to the model. The walk has to notice the loop, or it would never end.
TEST_F(Queue, AModelUnderItsOwnSkeletonIsWalkedOnce) {
  GWBone* rootBone = Keep(new GWBone());
  TestModel* skinned = Model({Opaque()});
  GWRef::AddChild(rootBone, skinned);
  GWBone* bones[1] = {rootBone};
  skinned->mesh->bones = bones;
  skinned->mesh->boneCount = 1;
  skinned->mesh->bonesResolved = 1;
  scene->AddNodeTree(rootBone);
  // The first call enters the loop at the bone and this one at the model; both must end with a
  // single registration.
  scene->AddNodeTree(skinned);
  EXPECT_EQ(scene->registered.count, 1u);
  scene->RemoveNodeTree(skinned);
  EXPECT_EQ(scene->registered.count, 0u);
  EXPECT_EQ(skinned->referenceCount, 1);
  skinned->mesh->bones = nullptr;
  skinned->mesh->boneCount = 0;
}

TEST_F(Queue, RemovingTheLastReferenceStillWalksTheChildren) {
  TestDummy* root = Keep(new TestDummy());
  // Held by the scene alone once registered.
  TestModel* only = new TestModel();
  // Being a child brings no reference with it, so the parent doesn't keep this model alive.
  GWRef::AddChild(root, only);
  TestModel* grandchild = Model({Opaque()});
  GWRef::AddChild(only, grandchild);
  TestDummy* after = Keep(new TestDummy());
  GWRef::AddChild(root, after);  // first child now; `only` follows it
  scene->AddNodeTree(root);
  // Gives up the creation reference, leaving the scene's as the last. Unregistering the model then
  // destroys it in the middle of the removal walk, so its children have to be dealt with before it
  // goes.
  GWRef::Release(only);
  ASSERT_EQ(scene->registered.count, 4u);
  scene->RemoveNodeTree(root);
  EXPECT_EQ(scene->registered.count, 0u);
  // The grandchild was unregistered although its parent died during the walk; only the test's
  // reference is left.
  EXPECT_EQ(grandchild->referenceCount, 1);
  EXPECT_EQ(grandchild->parent, nullptr);  // its parent went
  EXPECT_EQ(root->firstChild, after);
}

TEST_F(Queue, TreesRemovedWhileAnimatingLeaveTheQueueSafely) {
  TestModel* first = new TestModel();  // held by the scene alone
  TestModel* second = Model({Opaque()}, 2);
  TestModel* third = Model({Opaque()}, 3);
  scene->AddNodeTree(first);
  scene->AddNodeTree(second);
  scene->AddNodeTree(third);
  GWRef::Release(first);
  // The second model's listener removes itself, the first (already animated) and the third.
  GWScene* s = scene.get();
  // The hook runs inside the second model's own animation call. The test's reference keeps that
  // model alive until the call returns, while the first model is destroyed on the spot.
  second->onAnimate = [&] {
    s->RemoveNodeTree(first);
    s->RemoveNodeTree(second);
    s->RemoveNodeTree(third);
  };
  scene->Update(&clock);
  EXPECT_EQ(scene->registered.count, 0u);
  EXPECT_EQ(scene->registered.head, nullptr);
  // The second model is in view and has a material, yet it queues nothing, because it was
  // unregistered before its animation call returned.
  EXPECT_EQ(scene->opaqueCount, 0u);
  // Models animate in the order they were added, so the third was still to come when it was
  // removed and must be passed over.
  EXPECT_TRUE(third->animations.empty());
  EXPECT_EQ(second->referenceCount, 1);
  EXPECT_EQ(second->entityFlags & GW_ENTITY_QUEUED, 0);
  scene->Render();
  EXPECT_TRUE(gl.draws.empty());
}

TEST_F(Queue, TreesRemovedAfterTheUpdateOrByParticlesAreNotDrawn) {
  TestModel* kept = Model({Opaque(2)}, 2);
  TestModel* gone = new TestModel();  // held by the scene alone
  GWMaterial* material = Opaque(3);
  // This model gets a material but no section, and still counts as an entry below, since entries
  // are made from the material list.
  gone->mesh->materialList->Resize(1);
  gone->mesh->materialList->SetEntry(0, material);
  TestModel* byParticles = Model({Transparent()}, 4);
  for (GWRef* n : std::initializer_list<GWRef*>{kept, gone, byParticles}) scene->AddNodeTree(n);
  GWRef::Release(gone);
  GWScene* s = scene.get();
  struct RemovingParticles : RecordingParticles {
    std::function<void()> onUpdate;
    void Update(GWCamera* c, float seconds, float ticks, uint32_t rate) override {
      // Records first, so the call is kept whatever the hook removes.
      RecordingParticles::Update(c, seconds, ticks, rate);
      if (onUpdate) onUpdate();
    }
  };
  auto* removing = new RemovingParticles();
  removing->onUpdate = [&] { s->RemoveNodeTree(byParticles); };
  GWParticleManager::SetInstance(removing);
  scene->Update(&clock);
  // The particle manager runs inside the scene's Update, so its removal has taken effect by now:
  // only the two opaque entries are left.
  EXPECT_EQ(scene->opaqueCount, 2u);
  EXPECT_EQ(scene->transparentCount, 0u);
  EXPECT_EQ(byParticles->referenceCount, 1);
  // Between the update and the render the last reference goes.
  scene->RemoveNodeTree(gone);
  // Removal also takes the model's entries out of the lists. They hold plain model pointers, so
  // one left behind would lead Render to a deleted model.
  EXPECT_EQ(scene->opaqueCount, 1u);
  scene->Render();
  EXPECT_EQ(DrawCounts(), std::vector<GLsizei>{2});
}

TEST_F(Queue, ParticlesAdvanceByTheClockAndDrawUnlessPicking) {
  particles->clockSpeed = 2.0f;
  particles->clock = 100.0f;
  scene->Update(&clock);
  ASSERT_EQ(particles->updates.size(), 1u);
  EXPECT_EQ(particles->updates[0].camera, &camera);
  // The frame's 0.5 seconds times the clock speed of 2 gives 1.
  EXPECT_FLOAT_EQ(particles->updates[0].seconds, 1.0f);
  // The manager is handed the clock as it stood before this frame's advance, 100, though the clock
  // reads 4900 once Update returns.
  EXPECT_FLOAT_EQ(particles->updates[0].ticks, 100.0f);
  EXPECT_EQ(particles->updates[0].rate, 30u);
  EXPECT_FLOAT_EQ(particles->clock, 100.0f + 0.5f * 4800.0f * 2.0f);

  clock.paused = 1;
  scene->Update(&clock);
  // A paused clock doesn't stop the call: the manager is still updated, with zero seconds, and its
  // clock stays put.
  EXPECT_FLOAT_EQ(particles->updates[1].seconds, 0.0f);
  EXPECT_FLOAT_EQ(particles->clock, 4900.0f);

  scene->Render();
  EXPECT_EQ(particles->renders, std::vector<GWCamera*>{&camera});
  r->SetPicking(true);
  scene->Render();
  r->SetPicking(false);
  // Still the one draw from before: a picking pass leaves particles out.
  EXPECT_EQ(particles->renders.size(), 1u);
}

TEST_F(Queue, RenderClearsTheDrawnMarksAndPickingDrawsOnlyPickableModels) {
  TestModel* plain = Model({Opaque(4)}, 5);
  TestModel* pickable = Model({Transparent()}, 7);
  pickable->entityFlags |= GW_ENTITY_PICKABLE;
  pickable->pickColour[0] = 16;
  scene->AddNodeTree(plain);
  scene->AddNodeTree(pickable);
  scene->Update(&clock);
  // Set by TestModel during the update; without it, the check after Render would prove nothing.
  EXPECT_NE(plain->entityFlags & GW_ENTITY_ANIMATED, 0);
  scene->Render();
  for (TestModel* m : {plain, pickable}) {
    EXPECT_EQ(m->drawFlags & GW_MODEL_DRAWN, 0u);
    EXPECT_EQ(m->entityFlags & GW_ENTITY_ANIMATED, 0);
  }
  gl.Clear();
  r->SetPicking(true);
  // There is no new Update before this pass, so the queued entries must survive a Render.
  scene->Render();
  r->SetPicking(false);
  // Only the pickable model's 7 indices are drawn; the plain model's 5 are left out.
  EXPECT_EQ(DrawCounts(), std::vector<GLsizei>{7});
  // The pick colour, with full alpha, takes the place of the material's colour.
  EXPECT_EQ(gl.Matching("Color4ub"), std::vector<std::string>{"Color4ub(16,0,0,255)"});
  EXPECT_EQ(r->ModelMatrixDepth(), 0u);
}

TEST_F(Queue, DrawModelDrawsEveryMaterialEvenInAPickingPass) {
  GWFixedMaterial* grey = Opaque();
  grey->SetDiffuseColour(0.5f, 0.5f, 0.5f, 1.0f);
  TestModel* cursor = Model({grey, Opaque()}, 4);
  // The mark is set beforehand to show that a model already marked as drawn is still drawn in
  // full.
  cursor->drawFlags = GW_MODEL_DRAWN;
  r->SetPicking(true);
  GWScene::DrawModel(cursor);
  r->SetPicking(false);
  EXPECT_EQ(DrawCounts(), (std::vector<GLsizei>{4, 5}));
  // The material's own colour is sent even though picking is on, and no pick colour is sent at
  // all.
  EXPECT_EQ(gl.Count("Color4f(0.5,0.5,0.5,1)"), 1u);
  EXPECT_EQ(gl.Count("Color4ub"), 0u);
  EXPECT_EQ(r->ModelMatrixDepth(), 0u);
  EXPECT_EQ(r->Picking(), 0);
  // BeginModel marked it drawn again.
  EXPECT_EQ(cursor->drawFlags & GW_MODEL_DRAWN, GW_MODEL_DRAWN);
}

TEST_F(Queue, DeletingTheSceneReleasesItsNodes) {
  TestModel* m = Model({Opaque()});
  GWScene* heap = new GWScene();
  heap->AddNodeTree(m);
  // Fills the lists first, so the scene is deleted while entries still point at its models.
  heap->Update(&clock);
  EXPECT_EQ(m->referenceCount, 2);
  // A node only the scene holds goes with it.
  TestModel* only = new TestModel();
  heap->AddNodeTree(only);
  GWRef::Release(only);
  // Gives back every reference the scene holds, which destroys the second model and leaves the
  // first with the test's own.
  GWScene::Delete(heap);
  EXPECT_EQ(m->referenceCount, 1);
  EXPECT_EQ(m->entityFlags & GW_ENTITY_QUEUED, 0);
}
