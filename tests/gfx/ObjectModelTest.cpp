// Reference counts, release through the owner, tree links, name search, cloning and picking.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/framework/GWRand.h"
#include "engine/gfx/GWCloneOptions.h"
#include "engine/gfx/GWDummy.h"
#include "tests/gfx/TestLoader.h"

using namespace GlimmerwickGfx;
using GfxTest::EventLog;
using GfxTest::ProbeDummy;
using GfxTest::TestLoader;

namespace {

// The caller gets the one creation reference and must release it. The name also identifies the
// object in the event log, as in "delete d".
ProbeDummy* Probe(const char* name) {
  auto* d = new ProbeDummy();
  d->name = name;
  return d;
}

// Follows firstChild and then the nextSibling links, so the names come out in list order, not in
// the order of the AddChild calls. No children gives an empty vector.
std::vector<std::string> ChildNames(const GWRef* parent) {
  std::vector<std::string> names;
  for (GWRef* c = parent->firstChild; c; c = c->nextSibling) names.push_back(c->GetName());
  return names;
}

// The event log is shared by the tests, and several compare it whole, so it is emptied before each
// one starts.
class ObjectModel : public ::testing::Test {
 protected:
  void SetUp() override { EventLog().clear(); }
};

}  // namespace

TEST_F(ObjectModel, ReleaseCountsDownAndDeletesAtZero) {
  // Null is accepted and answers -1, which keeps it apart from 0, the answer that means the object
  // was deleted.
  EXPECT_EQ(GWRef::Release(nullptr), -1);

  ProbeDummy* d = Probe("d");
  EXPECT_EQ(d->referenceCount, 1);
  d->AddRef();
  d->AddRef();
  // Release returns the count that is left: 1 from creation plus two AddRef calls makes 3, so the
  // three releases give 2, 1 and 0.
  EXPECT_EQ(GWRef::Release(d), 2);
  EXPECT_EQ(GWRef::Release(d), 1);
  EXPECT_TRUE(EventLog().empty());
  EXPECT_EQ(GWRef::Release(d), 0);
  EXPECT_EQ(EventLog(), std::vector<std::string>{"delete d"});
}

TEST_F(ObjectModel, OwnedObjectLeavesItsLoaderBeforeItIsDeleted) {
  TestLoader loader;
  GWRef* x = loader.CreateAsset("x", GW_TYPE_DUMMY, false, nullptr);
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->owner, &loader);
  x->AddRef();
  EXPECT_EQ(GWRef::Release(x), 1);
  EXPECT_TRUE(EventLog().empty());
  EXPECT_EQ(GWRef::Release(x), 0);
  // The owner must take the object off its list while it still exists, hence "remove" before
  // "delete". The earlier release, which left a count of 1, did not involve the loader.
  EXPECT_EQ(EventLog(), (std::vector<std::string>{"remove x", "delete x"}));
  EXPECT_TRUE(loader.objects.empty());
}

TEST_F(ObjectModel, NewObjectDrawsItsIdFromAddressAndGenerator) {
  // A fixed seed makes the draws repeatable. The address differs from run to run, so the expected
  // ids are built from its low 32 bits plus the draw, in wrapping 32-bit arithmetic.
  GlimmerwickFramework::GWSeedRand(1234);
  auto* d = new GWDummy();
  const auto address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(d));
  EXPECT_EQ(d->uniqueId, address + 4068u);  // the generator's first draw after seed 1234
  d->AddRef();
  d->AddRef();
  d->cloneFlags = 0x3;
  TestLoader loader;
  // The owner is set by hand, without the loader creating the object. Reset has to clear it, so
  // that the last Release deletes the object directly.
  d->owner = &loader;
  d->Reset();
  // Two AddRef calls had raised the count to 3. Reset puts it back to 1 outright, so a single
  // Release is enough to delete.
  EXPECT_EQ(d->referenceCount, 1);
  EXPECT_EQ(d->cloneFlags, 0u);
  EXPECT_EQ(d->owner, nullptr);
  EXPECT_EQ(d->uniqueId, address + 213u);  // the second draw
  EXPECT_EQ(GWRef::Release(d), 0);
}

TEST_F(ObjectModel, UnbalancedReleaseIsTrappedInDebugBuilds) {
  auto* d = new GWDummy();
  // Unlike Release, DecRef only counts: the object still exists at 0, which is why the test
  // deletes it itself.
  EXPECT_EQ(d->DecRef(), 0);
  // Release builds keep the count at 0.
  EXPECT_DEBUG_DEATH(d->DecRef(), "below zero");
  // In a debug build the failing call runs in a child process, so this process still has its 0. In
  // a release build the call runs right here and must stop at 0.
  EXPECT_EQ(d->referenceCount, 0);
  delete d;
}

TEST_F(ObjectModel, ChildrenListNewestFirstAndMoveBetweenParents) {
  GWDummy *p = Probe("p"), *q = Probe("q"), *a = Probe("a"), *b = Probe("b");
  EXPECT_TRUE(GWRef::AddChild(p, a));
  EXPECT_TRUE(GWRef::AddChild(p, b));
  EXPECT_EQ(ChildNames(p), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(a->parent, p);

  // No RemoveChild is needed first: adding to a new parent takes the child out of the old one's
  // list. b, which was linked to a, must then end its list.
  EXPECT_TRUE(GWRef::AddChild(q, a));
  EXPECT_EQ(ChildNames(p), std::vector<std::string>{"b"});
  EXPECT_EQ(ChildNames(q), std::vector<std::string>{"a"});
  EXPECT_EQ(a->parent, q);
  EXPECT_EQ(b->nextSibling, nullptr);

  // A null child counts as success and changes nothing, while a null parent is a failure that
  // leaves the child where it was.
  EXPECT_TRUE(GWRef::AddChild(p, nullptr));
  EXPECT_FALSE(GWRef::AddChild(nullptr, a));
  EXPECT_EQ(a->parent, q);
  for (GWRef* r :
       {static_cast<GWRef*>(a), static_cast<GWRef*>(b), static_cast<GWRef*>(p), static_cast<GWRef*>(q)}) {
    GWRef::Release(r);
  }
}

TEST_F(ObjectModel, RemoveAndDetachOnlyUnlinkRealChildren) {
  GWDummy *p = Probe("p"), *a = Probe("a"), *b = Probe("b"), *c = Probe("c"), *stranger = Probe("s");
  GWRef::AddChild(p, a);
  GWRef::AddChild(p, b);
  GWRef::AddChild(p, c);
  GWDummy* grandchild = Probe("g");
  GWRef::AddChild(b, grandchild);

  // Failure covers a node that is no child of the given parent and, for Detach, a node without a
  // parent. The list must come through unchanged.
  EXPECT_FALSE(GWRef::RemoveChild(p, stranger));
  EXPECT_FALSE(GWRef::RemoveChild(stranger, a));
  EXPECT_FALSE(GWRef::Detach(p));
  EXPECT_EQ(ChildNames(p), (std::vector<std::string>{"c", "b", "a"}));

  // A middle child: its neighbours close up, and its own child stays with it.
  EXPECT_TRUE(GWRef::Detach(b));
  EXPECT_EQ(ChildNames(p), (std::vector<std::string>{"c", "a"}));
  EXPECT_EQ(b->parent, nullptr);
  EXPECT_EQ(b->nextSibling, nullptr);
  EXPECT_EQ(grandchild->parent, b);
  // c is the head of the list, so here the parent's firstChild has to move on to a, where removing
  // b only relinked siblings.
  EXPECT_TRUE(GWRef::RemoveChild(p, c));
  EXPECT_EQ(ChildNames(p), std::vector<std::string>{"a"});
  for (GWRef* r : {static_cast<GWRef*>(grandchild), static_cast<GWRef*>(a), static_cast<GWRef*>(b),
                   static_cast<GWRef*>(c), static_cast<GWRef*>(stranger), static_cast<GWRef*>(p)}) {
    GWRef::Release(r);
  }
}

TEST_F(ObjectModel, AddChildRefusesToCloseALoop) {
  GWDummy *root = Probe("root"), *mid = Probe("mid"), *leaf = Probe("leaf");
  GWRef::AddChild(root, mid);
  GWRef::AddChild(mid, leaf);
  // root is already above leaf, so this link would make a ring that no walk up or down could
  // leave. Adding a node to itself is the shortest such ring.
  EXPECT_FALSE(GWRef::AddChild(leaf, root));
  EXPECT_FALSE(GWRef::AddChild(mid, mid));
  // A refused call must leave the existing links as they were, so the check has to come before any
  // unlinking.
  EXPECT_EQ(root->parent, nullptr);
  EXPECT_EQ(leaf->parent, mid);
  EXPECT_EQ(mid->firstChild, leaf);
  EXPECT_EQ(mid->nextSibling, nullptr);
  GWRef::Release(leaf);
  GWRef::Release(mid);
  GWRef::Release(root);
}

TEST_F(ObjectModel, FindChildMatchesTypeExactlyAndSearchesDepthFirst) {
  // root { holder { bone "joint" }, dummy "joint" } with the dummy listed first.
  GWDummy* root = Probe("root");
  GWDummy* holder = Probe("holder");
  auto* bone = new GfxTest::ProbeBone();
  bone->name = "joint";
  GWDummy* dummy = Probe("joint");
  GWRef::AddChild(holder, bone);
  GWRef::AddChild(root, holder);
  GWRef::AddChild(root, dummy);

  // The dummy of the same name is listed first but has the wrong type, so the search passes over
  // it and goes on into holder.
  EXPECT_EQ(root->FindChild("joint", GW_TYPE_BONE), bone);
  EXPECT_EQ(root->FindChild("joint", GW_TYPE_DUMMY), dummy);
  // GW_TYPE_ANY is no wildcard here: it is compared like other types and matches neither "joint".
  EXPECT_EQ(root->FindChild("joint", GW_TYPE_ANY), nullptr);
  EXPECT_EQ(root->FindChild("Joint", GW_TYPE_DUMMY), nullptr);
  EXPECT_EQ(root->FindChild(nullptr, GW_TYPE_DUMMY), nullptr);
  // FindChild tests the object it is called on as well, whereas FindInChildren starts below it and
  // so misses "root".
  EXPECT_EQ(root->FindChild("root", GW_TYPE_DUMMY), root);
  EXPECT_EQ(GWRef::FindInChildren(root, "root", GW_TYPE_DUMMY), nullptr);
  EXPECT_EQ(GWRef::FindInChildren(root, "joint", GW_TYPE_BONE), bone);

  // A second dummy "joint" deeper in an earlier branch wins: the object before its
  // children, children in list order.
  GWDummy* deeper = Probe("joint");
  GWDummy* first = Probe("first");
  GWRef::AddChild(first, deeper);
  // The list is now first, dummy, holder. The search goes down into first before it looks at
  // dummy, so deeper is found although dummy is nearer the root.
  GWRef::AddChild(root, first);
  EXPECT_EQ(root->FindChild("joint", GW_TYPE_DUMMY), deeper);
  for (GWRef* r : {static_cast<GWRef*>(deeper), static_cast<GWRef*>(first), static_cast<GWRef*>(bone),
                   static_cast<GWRef*>(dummy), static_cast<GWRef*>(holder), static_cast<GWRef*>(root)}) {
    GWRef::Release(r);
  }
}

TEST_F(ObjectModel, CloneRecreatesChildrenThroughTheLoaderInReverseOrder) {
  TestLoader loader;
  auto* source = static_cast<GWDummy*>(loader.CreateAsset("source", GW_TYPE_DUMMY, false, nullptr));
  auto* x = static_cast<GWDummy*>(loader.CreateAsset("x", GW_TYPE_DUMMY, false, nullptr));
  auto* y = static_cast<GWDummy*>(loader.CreateAsset("y", GW_TYPE_DUMMY, false, nullptr));
  auto* x1 = static_cast<GWDummy*>(loader.CreateAsset("x1", GW_TYPE_DUMMY, false, nullptr));
  GWRef::AddChild(source, y);
  GWRef::AddChild(source, x);
  GWRef::AddChild(x, x1);
  // A kind this loader cannot create is skipped.
  auto* model = new GWNode(GW_TYPE_TRIANGLE_MODEL);
  model->name = "model";
  GWRef::AddChild(source, model);
  source->pickColour[0] = 9;
  source->pickColour[1] = 8;
  source->pickColour[2] = 7;
  ASSERT_EQ(ChildNames(source), (std::vector<std::string>{"model", "x", "y"}));

  // word0 is the entity word of the options. The cases take the name and children bits apart and
  // together, and the count is 2, not 3, because model is skipped.
  struct Case {
    uint32_t word0;
    const char* name;
    size_t children;
  } cases[] = {
      {0, "copy", 0},
      {GW_CLONE_NAME, "source", 0},
      {GW_CLONE_CHILDREN, "copy", 2},
      {GW_CLONE_CHILDREN | GW_CLONE_NAME, "source", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word0);
    auto* copy = static_cast<GWDummy*>(loader.CreateAsset("copy", GW_TYPE_DUMMY, false, nullptr));
    // Starts non-zero so that the check for 0 below shows CopyFrom clearing it.
    copy->cloneFlags = 0x5;
    GWCloneOptions options;
    options.words[GW_CLONE_WORD_ENTITY] = c.word0;
    copy->CopyFrom(source, &options, &loader);
    EXPECT_EQ(copy->name, c.name);
    EXPECT_EQ(copy->cloneFlags, 0u);
    EXPECT_EQ(copy->pickColour[0], 9);
    EXPECT_EQ(copy->pickColour[2], 7);
    if (c.children) {
      // The source is walked as x, y and each clone is added at the front, giving y, x. The child
      // clones keep their names even when the name bit is off.
      ASSERT_EQ(ChildNames(copy), (std::vector<std::string>{"y", "x"}));
      GWRef* xCopy = copy->firstChild->nextSibling;
      EXPECT_NE(xCopy, x);
      EXPECT_EQ(xCopy->owner, &loader);
      EXPECT_EQ(ChildNames(xCopy), std::vector<std::string>{"x1"});
    } else {
      EXPECT_EQ(copy->firstChild, nullptr);
    }
  }
  // A missing options block means all zero.
  auto* plain = static_cast<GWDummy*>(loader.CreateAsset("plain", GW_TYPE_DUMMY, false, nullptr));
  plain->CopyFrom(source, nullptr, &loader);
  EXPECT_EQ(plain->name, "plain");
  EXPECT_EQ(plain->firstChild, nullptr);
  GWRef::Release(model);
}

TEST_F(ObjectModel, IsPickedNeedsAColourAndTheReadBack) {
  // Being static, the array can be read by a lambda that captures nothing, and each case below
  // changes what the test compares against.
  static uint8_t picked[3];
  GWEntity::SetPickTest(
      [](uint8_t r, uint8_t g, uint8_t b) { return r == picked[0] && g == picked[1] && b == picked[2]; });
  GWDummy* d = Probe("d");
  struct Case {
    uint8_t colour[3];
    uint8_t readBack[3];
    bool expected;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}, false},  // black is "cannot be picked", whatever was read back
      {{10, 20, 30}, {10, 20, 30}, true},
      {{10, 20, 31}, {10, 20, 30}, false},
      {{0, 0, 1}, {0, 0, 1}, true},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 3; ++i) {
      d->pickColour[i] = c.colour[i];
      picked[i] = c.readBack[i];
    }
    EXPECT_EQ(GWEntity::IsPicked(d), c.expected) << int(c.colour[0]) << "," << int(c.colour[2]);
  }
  EXPECT_FALSE(GWEntity::IsPicked(nullptr));
  // The pick test is set for the whole class and would outlast this test. Without one nothing is
  // picked, even though d still has the matching colour (0, 0, 1) from the last case.
  GWEntity::SetPickTest(nullptr);
  EXPECT_FALSE(GWEntity::IsPicked(d));
  GWRef::Release(d);
}

TEST_F(ObjectModel, DeletedObjectLeavesNoLinksBehind) {
  // q { p { a, b } }: deleting p takes it out of q's list and makes a and b roots.
  GWDummy *q = Probe("q"), *p = Probe("p"), *a = Probe("a"), *b = Probe("b"), *after = Probe("after");
  GWRef::AddChild(q, after);
  GWRef::AddChild(q, p);
  GWRef::AddChild(p, a);
  GWRef::AddChild(p, b);
  // The answer is 0 although p is still linked under q: AddChild takes no reference, so the links
  // keep nothing alive and deletion has to undo them on both sides.
  EXPECT_EQ(GWRef::Release(p), 0);
  EXPECT_EQ(ChildNames(q), std::vector<std::string>{"after"});
  for (GWDummy* orphan : {a, b}) {
    EXPECT_EQ(orphan->parent, nullptr);
    EXPECT_EQ(orphan->nextSibling, nullptr);
    EXPECT_TRUE(orphan->nodeFlags & GW_NODE_DIRTY);
  }
  // The orphans' transform pass reads no freed parent (AddressSanitizer checks it).
  GWNode::SetPosition(a, 1, 2, 3);
  // With no parent, the world matrix is the local one, so the y of 2 shows up in m[13].
  a->UpdateWorldTransform(nullptr);
  EXPECT_EQ(a->worldMatrix.m[13], 2.0f);
  for (GWRef* r :
       {static_cast<GWRef*>(a), static_cast<GWRef*>(b), static_cast<GWRef*>(q), static_cast<GWRef*>(after)}) {
    GWRef::Release(r);
  }
}

TEST_F(ObjectModel, ObjectHeldByGameCodeOutlivesItsLoader) {
  GWRef* held = nullptr;
  {
    TestLoader loader;
    GWRef* root = loader.CreateAsset("root", GW_TYPE_DUMMY, false, nullptr);
    held = loader.CreateAsset("model", GW_TYPE_DUMMY, false, nullptr);
    GWRef* other = loader.CreateAsset("other", GW_TYPE_DUMMY, false, nullptr);
    GWRef::AddChild(root, held);
    GWRef::AddChild(held, other);
    // This second reference is what keeps the object: the loader's going gives up only one of the
    // two.
    held->AddRef();
  }
  // Everything else went; the held object is alive, unlinked and without an owner.
  EXPECT_EQ(EventLog(),
            (std::vector<std::string>{"remove other", "delete other", "remove root", "delete root"}));
  EXPECT_EQ(held->parent, nullptr);
  EXPECT_EQ(held->firstChild, nullptr);
  // A remaining owner pointer would send the last Release to a loader that is gone. Without it the
  // object is simply deleted.
  EXPECT_EQ(held->owner, nullptr);
  static_cast<GWNode*>(held)->UpdateWorldTransform(nullptr);
  EXPECT_EQ(GWRef::Release(held), 0);
  EXPECT_EQ(EventLog().back(), "delete model");
}
