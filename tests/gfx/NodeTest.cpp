// Node flags, dirty propagation, the world-transform pass, animation attachment and clones.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/gfx/CloneTemplateNode.h"
#include "engine/gfx/GWAnimation.h"
#include "engine/gfx/GWAnimationSetData.h"
#include "engine/gfx/GWBone.h"
#include "engine/gfx/GWCloneOptions.h"
#include "engine/gfx/GWDummy.h"
#include "tests/gfx/TestLoader.h"

using namespace GlimmerwickGfx;
using GfxTest::TestLoader;

namespace {

constexpr float kPi = 3.14159265358979f;

GWDummy* Dummy(const char* name) {
  auto* d = new GWDummy();
  d->name = name;
  return d;
}

// Changes a local matrix behind the node's back (no dirty flag), so that only a pass that
// recomputes the node brings its world matrix up to date.
void EditQuietly(GWNode* n) { n->localMatrix.m[14] += 1.0f; }
bool UpToDate(GWNode* n) {
  GWNode* p = GWNode::AsNode(n->parent);
  const GWMatrix44 expected = p ? p->worldMatrix * n->localMatrix : n->localMatrix;
  for (int i = 0; i < 16; ++i) {
    if (expected.m[i] != n->worldMatrix.m[i]) return false;
  }
  return true;
}

void ReleaseAll(std::initializer_list<GWRef*> objects) {
  for (GWRef* r : objects) GWRef::Release(r);
}

// Animations that hand back a fixed output record.
class FakeAnimation : public GWAnimation {
 public:
  explicit FakeAnimation(uint32_t typeId) : GWAnimation(typeId) {}
  GWValueRecord* Evaluate(uint32_t time, uint32_t* resultOut) override {
    lastTime = time;
    if (resultOut) *resultOut = 0;
    return &output;
  }
  GWValueRecord output;
  uint32_t lastTime = 0;
};

GWAnimationSetData* Entry(GWAnimation* animation) {
  auto* e = new GWAnimationSetData();
  e->animation = animation;  // the entry's own reference is the animation's creation one
  return e;
}

}  // namespace

TEST(Nodes, NewNodeIsDirtyWithIdentityMatrices) {
  GWDummy* d = Dummy("d");
  EXPECT_EQ(d->typeId, GW_TYPE_DUMMY);
  EXPECT_EQ(d->nodeFlags, GW_NODE_DIRTY);
  for (int i = 0; i < 16; ++i) {
    const float identity = (i % 5 == 0) ? 1.0f : 0.0f;
    EXPECT_EQ(d->localMatrix.m[i], identity);
    EXPECT_EQ(d->worldMatrix.m[i], identity);
  }
  EXPECT_EQ(d->animationEntry, nullptr);
  EXPECT_EQ(d->preUpdateCallback, nullptr);
  EXPECT_EQ(d->userValue, nullptr);
  GWRef::Release(d);
}

TEST(Nodes, ChildAddedAfterTheLastPassGetsItsWorldOnTheNext) {
  GWDummy *root = Dummy("root"), *child = Dummy("child");
  GWNode::SetPosition(root, 10, 0, 0);
  root->UpdateWorldTransform(nullptr);
  EXPECT_FALSE(root->nodeFlags & GW_NODE_DIRTY);

  GWNode::SetPosition(child, 0, 1, 0);
  child->nodeFlags &= ~GW_NODE_DIRTY;
  GWRef::AddChild(root, child);
  EXPECT_TRUE(child->nodeFlags & GW_NODE_DIRTY);
  root->UpdateWorldTransform(nullptr);
  EXPECT_EQ(child->worldMatrix.m[12], 10.0f);
  EXPECT_EQ(child->worldMatrix.m[13], 1.0f);
  EXPECT_FALSE(child->nodeFlags & GW_NODE_DIRTY);
  ReleaseAll({child, root});
}

TEST(Nodes, NewParentMarksTheMovedSubtreeDirtyAndLeavesItsSiblings) {
  // root { older { grandchild } }; then mover { inner } joins root and lists first.
  GWDummy *root = Dummy("root"), *older = Dummy("older"), *grandchild = Dummy("grandchild");
  GWDummy *mover = Dummy("mover"), *inner = Dummy("inner");
  GWNode::SetPosition(root, 10, 0, 0);
  GWNode::SetPosition(inner, 0, 2, 0);
  GWRef::AddChild(root, older);
  GWRef::AddChild(older, grandchild);
  GWRef::AddChild(mover, inner);
  root->UpdateWorldTransform(nullptr);
  mover->UpdateWorldTransform(nullptr);
  GWRef::AddChild(root, mover);
  // What moved is what changed; the siblings' world matrices stand as they were.
  for (GWNode* n : {mover, inner}) EXPECT_TRUE(n->nodeFlags & GW_NODE_DIRTY) << n->name;
  for (GWNode* n : {root, older, grandchild}) EXPECT_FALSE(n->nodeFlags & GW_NODE_DIRTY) << n->name;
  root->UpdateWorldTransform(nullptr);
  EXPECT_EQ(inner->worldMatrix.m[12], 10.0f);
  EXPECT_EQ(inner->worldMatrix.m[13], 2.0f);
  EXPECT_EQ(grandchild->worldMatrix.m[12], 10.0f);
  // Leaving the parent marks it again, and it stands on its own.
  GWRef::RemoveChild(root, mover);
  EXPECT_TRUE(mover->nodeFlags & GW_NODE_DIRTY);
  EXPECT_FALSE(older->nodeFlags & GW_NODE_DIRTY);
  mover->UpdateWorldTransform(nullptr);
  EXPECT_EQ(inner->worldMatrix.m[12], 0.0f);
  ReleaseAll({inner, mover, grandchild, older, root});
}

TEST(Nodes, SixtyFourThousandChildrenOfOneParentAllGetTheirWorlds) {
  // Built one child at a time, as asset files and screens do, then one pass; then one
  // more child and a moved parent.
  constexpr int kChildren = 64000;
  GWDummy* root = Dummy("root");
  GWNode::SetPosition(root, 0, 0, 7);
  std::vector<GWDummy*> children;
  children.reserve(kChildren + 1);
  for (int i = 0; i < kChildren; ++i) {
    auto* child = new GWDummy();
    GWNode::SetPosition(child, static_cast<float>(i), 0, 0);
    GWRef::AddChild(root, child);
    children.push_back(child);
  }
  root->UpdateWorldTransform(nullptr);
  for (int i = 0; i < kChildren; i += 997) {
    EXPECT_EQ(children[i]->worldMatrix.m[12], static_cast<float>(i)) << i;
    EXPECT_EQ(children[i]->worldMatrix.m[14], 7.0f) << i;
  }
  auto* late = new GWDummy();
  GWNode::SetPosition(late, -1, 0, 0);
  GWRef::AddChild(root, late);
  children.push_back(late);
  GWNode::SetPosition(root, 0, 0, 9);
  root->UpdateWorldTransform(nullptr);
  for (size_t i = 0; i < children.size(); ++i) {
    ASSERT_FALSE(children[i]->nodeFlags & GW_NODE_DIRTY) << i;
    ASSERT_EQ(children[i]->worldMatrix.m[14], 9.0f) << i;
  }
  EXPECT_EQ(late->worldMatrix.m[12], -1.0f);
  for (auto it = children.rbegin(); it != children.rend(); ++it) GWRef::Release(*it);
  GWRef::Release(root);
}

TEST(Nodes, DirtinessReachesDescendantsAndFollowingSiblingsOnly) {
  // root { a { a1 }, b { b1 }, c }: children list a, b, c.
  GWDummy *root = Dummy("root"), *a = Dummy("a"), *a1 = Dummy("a1"), *b = Dummy("b"), *b1 = Dummy("b1"),
          *c = Dummy("c");
  GWRef::AddChild(root, c);
  GWRef::AddChild(root, b);
  GWRef::AddChild(root, a);
  GWRef::AddChild(a, a1);
  GWRef::AddChild(b, b1);
  root->UpdateWorldTransform(nullptr);
  const std::vector<GWNode*> all = {root, a, a1, b, b1, c};
  for (GWNode* n : all) EXPECT_FALSE(n->nodeFlags & GW_NODE_DIRTY) << n->name;

  // A clean tree: the pass changes nothing.
  for (GWNode* n : all) EditQuietly(n);
  root->UpdateWorldTransform(nullptr);
  for (GWNode* n : all) EXPECT_FALSE(UpToDate(n)) << n->name;

  // b changed: b, its descendants and its following sibling c are recomputed.
  GWNode::SetPosition(b, 0, 0, 5);
  root->UpdateWorldTransform(nullptr);
  EXPECT_FALSE(UpToDate(root));
  EXPECT_FALSE(UpToDate(a));
  EXPECT_FALSE(UpToDate(a1));
  EXPECT_TRUE(UpToDate(b));
  EXPECT_TRUE(UpToDate(b1));
  EXPECT_TRUE(UpToDate(c));

  // The root changed: everything.
  root->GetLocalMatrixForWrite();
  root->UpdateWorldTransform(nullptr);
  for (GWNode* n : all) EXPECT_TRUE(UpToDate(n)) << n->name;
  EXPECT_EQ(b1->worldMatrix.m[14], 7.0f);  // b at 5, plus the root's and b1's quiet edits
  ReleaseAll({a1, b1, a, b, c, root});
}

TEST(Nodes, ParentTranslationOnlyIgnoresTheParentsTurn) {
  GWDummy *parent = Dummy("parent"), *follower = Dummy("follower"), *turned = Dummy("turned");
  GWMatrix44& p = parent->GetLocalMatrixForWrite();
  p.SetRotationZ(kPi / 2);
  p.SetTranslation(GWVector3(5, 0, 0));
  GWRef::AddChild(parent, follower);
  GWRef::AddChild(parent, turned);
  follower->nodeFlags |= GW_NODE_PARENT_TRANSLATION_ONLY;
  for (GWNode* n : {follower, turned}) {
    GWMatrix44& l = n->GetLocalMatrixForWrite();
    l.SetScale(GWVector3(2, 2, 2));
    l.SetTranslation(GWVector3(1, 2, 3));
  }
  parent->UpdateWorldTransform(nullptr);

  // world = local translated by (5, 0, 0), unrotated.
  GWMatrix44 expected = follower->localMatrix;
  expected.m[12] += 5;
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(follower->worldMatrix.m[i], expected.m[i], 1e-6f) << i;
  // Without the flag the child turns with its parent: (1, 2, 3) goes to (-2, 1, 3) + (5, 0, 0).
  EXPECT_NEAR(turned->worldMatrix.m[12], 3.0f, 1e-5f);
  EXPECT_NEAR(turned->worldMatrix.m[13], 1.0f, 1e-5f);
  EXPECT_NEAR(turned->worldMatrix.m[14], 3.0f, 1e-5f);
  EXPECT_NEAR(turned->worldMatrix.m[1], 2.0f, 1e-5f);
  ReleaseAll({follower, turned, parent});
}

TEST(Nodes, GivenMatrixOnlyAppliesToTheStartNode) {
  // Two parentless nodes linked as siblings (as a loader's roots can be), n with a child.
  GWDummy *n = Dummy("n"), *m = Dummy("m"), *child = Dummy("child");
  GWRef::AddChild(n, child);
  n->nextSibling = m;
  GWNode::SetPosition(n, 1, 0, 0);
  GWNode::SetPosition(m, 0, 2, 0);
  GWNode::SetPosition(child, 0, 0, 3);
  GWMatrix44 g;
  g.SetTranslation(GWVector3(100, 0, 0));
  n->UpdateWorldTransform(&g);
  EXPECT_EQ(n->worldMatrix.m[12], 101.0f);
  EXPECT_EQ(m->worldMatrix.m[12], 0.0f);  // its plain local matrix
  EXPECT_EQ(m->worldMatrix.m[13], 2.0f);
  EXPECT_EQ(child->worldMatrix.m[12], 101.0f);  // through its parent, not G again
  EXPECT_EQ(child->worldMatrix.m[14], 3.0f);
  n->nextSibling = nullptr;
  ReleaseAll({child, n, m});
}

TEST(Nodes, CallbacksRunAroundTheUpdate) {
  static std::vector<std::string> calls;
  calls.clear();
  GWDummy *root = Dummy("root"), *child = Dummy("child");
  GWRef::AddChild(root, child);
  // The pre-update callback moves the node; the move shows in the same pass.
  root->preUpdateCallback = [](GWNode* n) {
    calls.push_back("pre " + n->name);
    GWNode::SetPosition(n, 7, 0, 0);
  };
  root->postUpdateCallback = [](GWNode* n) {
    calls.push_back("post " + n->name + " " + std::to_string(int(n->worldMatrix.m[12])));
  };
  child->preUpdateCallback = [](GWNode* n) { calls.push_back("pre " + n->name); };
  root->nodeFlags &= ~GW_NODE_DIRTY;
  root->UpdateWorldTransform(nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"pre root", "post root 7", "pre child"}));
  EXPECT_EQ(child->worldMatrix.m[12], 7.0f);
  ReleaseAll({child, root});
}

TEST(Nodes, FlagsRecursiveFromAFirstChildReachesItsSiblings) {
  // top { parent { a { a1 }, b { b1 } } }.
  GWDummy *top = Dummy("top"), *parent = Dummy("parent"), *a = Dummy("a"), *a1 = Dummy("a1"), *b = Dummy("b"),
          *b1 = Dummy("b1");
  GWRef::AddChild(top, parent);
  GWRef::AddChild(parent, b);
  GWRef::AddChild(parent, a);
  GWRef::AddChild(a, a1);
  GWRef::AddChild(b, b1);
  ASSERT_EQ(parent->firstChild, a);
  GWNode::SetFlagsRecursive(a, GW_NODE_HIDDEN);
  for (GWNode* n : {a, a1, b, b1}) EXPECT_TRUE(n->nodeFlags & GW_NODE_HIDDEN) << n->name;
  EXPECT_FALSE(parent->nodeFlags & GW_NODE_HIDDEN);
  EXPECT_FALSE(top->nodeFlags & GW_NODE_HIDDEN);

  // Started on the last child it reaches only that child's subtree.
  GWNode::ClearFlagsRecursive(b, GW_NODE_HIDDEN);
  EXPECT_TRUE(a->nodeFlags & GW_NODE_HIDDEN);
  EXPECT_TRUE(a1->nodeFlags & GW_NODE_HIDDEN);
  EXPECT_FALSE(b->nodeFlags & GW_NODE_HIDDEN);
  EXPECT_FALSE(b1->nodeFlags & GW_NODE_HIDDEN);
  GWNode::ClearFlagsRecursive(a, GW_NODE_HIDDEN | GW_NODE_DIRTY);
  for (GWNode* n : {a, a1, b, b1}) EXPECT_EQ(n->nodeFlags, 0u) << n->name;
  ReleaseAll({a1, b1, a, b, parent, top});
}

TEST(Nodes, LookAtPointsMinusZAtTheTarget) {
  GWDummy* eye = Dummy("eye");
  eye->nodeFlags = 0;
  GWNode::LookAt(eye, GWVector3(1, 2, 3), GWVector3(1, 12, 3), GWVector3(0, 0, 2));
  EXPECT_TRUE(eye->nodeFlags & GW_NODE_DIRTY);
  const float expected[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 1, 2, 3, 1};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(eye->localMatrix.m[i], expected[i], 1e-6f) << i;

  // From above, looking down: X stays to the right of the view, Y up along it.
  GWNode::LookAt(eye, GWVector3(0, 0, 10), GWVector3(0, 0, 0), GWVector3(0, 1, 0));
  const GWMatrix44& m = eye->localMatrix;
  EXPECT_NEAR(m.m[8], 0.0f, 1e-6f);
  EXPECT_NEAR(m.m[10], 1.0f, 1e-6f);  // -Z row points down the view, so +Z points back up
  EXPECT_NEAR(m.m[0], 1.0f, 1e-6f);
  EXPECT_NEAR(m.m[5], 1.0f, 1e-6f);
  GWRef::Release(eye);
}

TEST(Nodes, CopyFromTakesFlagsAndLocalMatrixOnly) {
  TestLoader loader;
  GWDummy* source = Dummy("source");
  source->nodeFlags = GW_NODE_HIDDEN | GW_NODE_NOT_DRAWN;
  GWNode::SetPosition(source, 4, 5, 6);
  source->nodeFlags &= ~GW_NODE_DIRTY;
  source->worldMatrix.m[12] = 99;
  source->userValue = source;
  source->preUpdateCallback = [](GWNode*) {};
  auto* copy = static_cast<GWDummy*>(loader.CreateAsset("copy", GW_TYPE_DUMMY, false, nullptr));
  copy->CopyFrom(source, nullptr, &loader);
  EXPECT_EQ(copy->nodeFlags, GW_NODE_HIDDEN | GW_NODE_NOT_DRAWN | GW_NODE_DIRTY);
  EXPECT_EQ(copy->localMatrix.m[13], 5.0f);
  EXPECT_EQ(copy->worldMatrix.m[12], 0.0f);
  EXPECT_EQ(copy->userValue, nullptr);
  EXPECT_EQ(copy->preUpdateCallback, nullptr);
  GWRef::Release(source);
}

TEST(Nodes, BoneClonesShareTheInverseBindMatrix) {
  TestLoader loader;
  auto* source = static_cast<GWBone*>(loader.CreateAsset("hip", GW_TYPE_BONE, false, nullptr));
  source->inverseBindMatrix->m[12] = -3;
  auto* clone = static_cast<GWBone*>(loader.CreateAsset("hip", GW_TYPE_BONE, false, nullptr));
  GWMatrix44* own = clone->inverseBindMatrix.get();
  clone->CopyFrom(source, nullptr, &loader);
  EXPECT_EQ(clone->inverseBindMatrix.get(), source->inverseBindMatrix.get());
  EXPECT_NE(clone->inverseBindMatrix.get(), own);
  EXPECT_EQ(clone->cloneFlags & GW_BONE_SHARED_MATRIX, GW_BONE_SHARED_MATRIX);
  EXPECT_EQ(source->cloneFlags, 0u);

  // Copying a non-bone keeps the shared matrix and says so.
  GWDummy* dummy = Dummy("dummy");
  clone->CopyFrom(dummy, nullptr, &loader);
  EXPECT_EQ(clone->inverseBindMatrix.get(), source->inverseBindMatrix.get());
  EXPECT_EQ(clone->cloneFlags & GW_BONE_SHARED_MATRIX, GW_BONE_SHARED_MATRIX);

  // The clone outlives its source and still reads the matrix.
  clone->AddRef();
  EXPECT_EQ(GWRef::Release(source), 0);
  EXPECT_EQ(clone->inverseBindMatrix->m[12], -3.0f);
  GWRef::Release(clone);
  GWRef::Release(dummy);
}

TEST(Nodes, CloneTemplateNodeTakesXAndZFromThePlacementAndYFromTheTemplate) {
  TestLoader loader;
  auto* templ = static_cast<GWDummy*>(loader.CreateAsset("button", GW_TYPE_DUMMY, false, nullptr));
  auto* label = static_cast<GWDummy*>(loader.CreateAsset("label", GW_TYPE_DUMMY, false, nullptr));
  auto* icon = static_cast<GWDummy*>(loader.CreateAsset("icon", GW_TYPE_DUMMY, false, nullptr));
  GWRef::AddChild(templ, icon);
  GWRef::AddChild(templ, label);
  GWNode::SetPosition(templ, 1, 7, 2);
  templ->pickColour[0] = 16;
  templ->pickColour[1] = 3;
  templ->UpdateWorldTransform(nullptr);
  auto* placement = static_cast<GWDummy*>(loader.CreateAsset("slot", GW_TYPE_DUMMY, false, nullptr));
  GWNode::SetPosition(placement, 300, -50, -400);
  placement->UpdateWorldTransform(nullptr);

  GWNode* clone = CloneTemplateNode(templ, placement, &loader);
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone, templ);
  EXPECT_EQ(clone->owner, &loader);
  EXPECT_EQ(clone->name, "button");
  EXPECT_TRUE(clone->nodeFlags & GW_NODE_HIDDEN);
  EXPECT_EQ(clone->worldMatrix.m[12], 300.0f);
  EXPECT_EQ(clone->worldMatrix.m[13], 7.0f);
  EXPECT_EQ(clone->worldMatrix.m[14], -400.0f);
  EXPECT_TRUE(clone->entityFlags & GW_ENTITY_PICKABLE);
  EXPECT_EQ(clone->pickColour[0], 16);
  EXPECT_EQ(clone->pickColour[1], 3);
  // Its children are clones too, in reverse order, and hidden with it.
  ASSERT_NE(clone->firstChild, nullptr);
  EXPECT_STREQ(clone->firstChild->GetName(), "icon");
  EXPECT_NE(clone->firstChild, icon);
  GWNode::ClearFlagsRecursive(clone, GW_NODE_HIDDEN);
  EXPECT_FALSE(clone->nodeFlags & GW_NODE_HIDDEN);

  EXPECT_EQ(CloneTemplateNode(templ, nullptr, &loader), nullptr);
  EXPECT_EQ(CloneTemplateNode(templ, placement, nullptr), nullptr);
  // A kind the loader cannot make gives none.
  GWNode model(GW_TYPE_TRIANGLE_MODEL);
  EXPECT_EQ(CloneTemplateNode(&model, placement, &loader), nullptr);
}

TEST(Nodes, OnlyTrsAnimationsDriveNodes) {
  GWDummy* node = Dummy("node");
  for (uint32_t kind : {GW_TYPE_ANIMATION_UV, GW_TYPE_ANIMATION_PARAM}) {
    auto* animation = new FakeAnimation(kind);
    GWAnimationSetData* entry = Entry(animation);
    node->SetAnimationSet(entry, 1.0f, 0);
    EXPECT_EQ(node->animationEntry, nullptr);
    EXPECT_EQ(entry->referenceCount, 1);
    EXPECT_EQ(animation->referenceCount, 1);
    GWRef::Release(entry);
  }
  GWAnimationSetData* empty = Entry(nullptr);
  node->SetAnimationSet(empty, 1.0f, 0);
  EXPECT_EQ(node->animationEntry, nullptr);
  EXPECT_EQ(empty->referenceCount, 1);
  GWRef::Release(empty);
  GWRef::Release(node);
}

TEST(Nodes, AttachedEntryIsHeldAndDrivesTheLocalMatrix) {
  auto* animation = new FakeAnimation(GW_TYPE_ANIMATION_TRS);
  GWAnimationSetData* entry = Entry(animation);
  GWDummy* node = Dummy("node");
  EXPECT_TRUE(node->ApplyAnimation(10, false));  // nothing attached

  node->SetAnimationSet(entry, 1.0f, 0x8);
  EXPECT_EQ(node->animationEntry, entry);
  EXPECT_EQ(entry->referenceCount, 2);
  EXPECT_EQ(animation->referenceCount, 2);
  EXPECT_EQ(animation->weight, 1.0f);
  EXPECT_EQ(animation->attachFlags, 0x8u);
  // Attaching the entry already held changes no count.
  node->SetAnimationSet(entry, 1.0f, 0);
  EXPECT_EQ(entry->referenceCount, 2);
  EXPECT_EQ(animation->referenceCount, 2);

  // No matrix in the output yet: the local matrix stays.
  node->nodeFlags = 0;
  EXPECT_TRUE(node->ApplyAnimation(10, true));
  EXPECT_EQ(animation->offScreen, 1);
  EXPECT_EQ(animation->lastTime, 10u);
  EXPECT_EQ(node->nodeFlags, 0u);
  animation->output.kind = GW_VALUE_MATRIX;
  animation->output.matrix = std::make_unique<GWMatrix44>();
  animation->output.matrix->SetTranslation(GWVector3(0, 0, 9));
  EXPECT_TRUE(node->ApplyAnimation(20, false));
  EXPECT_EQ(animation->offScreen, 0);
  EXPECT_EQ(node->localMatrix.m[14], 9.0f);
  EXPECT_TRUE(node->nodeFlags & GW_NODE_DIRTY);

  node->SetAnimationSet(nullptr, 0.0f, 0);
  EXPECT_EQ(node->animationEntry, nullptr);
  EXPECT_EQ(entry->referenceCount, 1);
  EXPECT_EQ(animation->referenceCount, 1);

  // A node's destruction lets go of its entry.
  node->SetAnimationSet(entry, 1.0f, 0);
  GWRef::Release(node);
  EXPECT_EQ(entry->referenceCount, 1);
  EXPECT_EQ(animation->referenceCount, 1);
  GWRef::Release(entry);
}

TEST(Nodes, WeightBelowOneLayersOnTheAttachedAnimation) {
  auto* base = new FakeAnimation(GW_TYPE_ANIMATION_TRS);
  auto* layer = new FakeAnimation(GW_TYPE_ANIMATION_TRS);
  GWAnimationSetData *baseEntry = Entry(base), *layerEntry = Entry(layer);
  GWDummy* node = Dummy("node");
  node->SetAnimationSet(baseEntry, 1.0f, 0);
  node->SetAnimationSet(layerEntry, 0.5f, 0x2);
  EXPECT_EQ(node->animationEntry, baseEntry);
  EXPECT_EQ(base->nextLayer, layer);
  EXPECT_EQ(layer->weight, 0.5f);
  EXPECT_EQ(layer->attachFlags, 0x2u);
  EXPECT_EQ(layer->referenceCount, 2);       // the layer link's
  EXPECT_EQ(layerEntry->referenceCount, 1);  // no one keeps the entry: not taken

  // Layering the attached animation on itself changes nothing.
  node->SetAnimationSet(baseEntry, 0.25f, 0);
  EXPECT_EQ(base->nextLayer, layer);
  EXPECT_EQ(baseEntry->referenceCount, 2);
  EXPECT_EQ(base->weight, 1.0f);

  // A weight of 1 replaces the attached entry.
  node->SetAnimationSet(layerEntry, 1.0f, 0);
  EXPECT_EQ(node->animationEntry, layerEntry);
  EXPECT_EQ(baseEntry->referenceCount, 1);
  GWRef::Release(node);
  GWRef::Release(layerEntry);
  EXPECT_EQ(layer->referenceCount, 1);  // still in base's layer link
  GWRef::Release(baseEntry);            // base goes, and its layer with it (LeakSanitizer checks)
}
