// The asset loader: what CreateAsset makes and where it lists and registers it, the
// lookups by name and id, RemoveAsset, and what a loader's destruction leaves alive.
#include <gtest/gtest.h>

#include <memory>
#include <regex>

#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWBone.h"
#include "engine/gfx/GWDummy.h"
#include "engine/platform/GWMessageBox.h"
#include "tests/assets/AssetProbes.h"

using namespace GlimmerwickGfx;
using AssetTest::DeleteLog;

namespace {
std::string NameOf(GWRef* r) { return r && r->GetName() ? r->GetName() : "<none>"; }
}  // namespace

TEST(AssetLoader, CreatesListsNamesAndOwnsEachKind) {
  GetAssetRegistry().count = 0;
  AssetLoaderClass loader;
  EXPECT_STREQ(loader.name, "DefaultAllocator");
  GWRef* dummy = loader.CreateAsset("marker", GW_TYPE_DUMMY, false, nullptr);
  GWRef* bone = loader.CreateAsset("hip", GW_TYPE_BONE, false, nullptr);
  ASSERT_NE(dynamic_cast<GWDummy*>(dummy), nullptr);
  ASSERT_NE(dynamic_cast<GWBone*>(bone), nullptr);
  EXPECT_EQ(NameOf(dummy), "marker");
  EXPECT_EQ(dummy->owner, &loader);
  EXPECT_EQ(dummy->referenceCount, 1);
  EXPECT_EQ(loader.GetCount(GW_TYPE_DUMMY), 1u);
  EXPECT_EQ(loader.GetCount(GW_TYPE_BONE), 1u);
  EXPECT_EQ(loader.GetAsset(GW_TYPE_DUMMY, 0), dummy);
  EXPECT_EQ(loader.GetAsset(GW_TYPE_DUMMY, 1), nullptr);
  EXPECT_EQ(loader.GetCount(99), 0u);
  // Without a registry of its own, each goes into the program-wide one, in order.
  EXPECT_EQ(GetAssetRegistry().count, 2u);
  EXPECT_EQ(FindRegisteredAsset(&GetAssetRegistry(), "hip"), bone);
  EXPECT_EQ(FindRegisteredAsset(&GetAssetRegistry(), "hi"), nullptr);  // exact names only
}

TEST(AssetLoader, UnsupportedKindsShowTheBoxAndMakeNothing) {
  AssetLoaderClass loader;
  GetAssetRegistry().count = 0;
  // 9 and 10 are no kind at all, 24 to 34 are never made by a loader, 0, 1 and 33 are query
  // kinds, 35 and up are outside the table.
  for (uint32_t t : {0u, 1u, 9u, 10u, 12u, 24u, 31u, 33u, 34u, 35u, 1000u}) {
    SCOPED_TRACE(t);
    GlimmerwickPlatform::GWClearMessageBoxLog();
    EXPECT_EQ(loader.CreateAsset("x", t, false, nullptr), nullptr);
    ASSERT_EQ(GlimmerwickPlatform::GWMessageBoxLog().size(), 1u);
    EXPECT_EQ(GlimmerwickPlatform::GWMessageBoxLog()[0].text, "AssetLoaderClass,285");
    EXPECT_EQ(GlimmerwickPlatform::GWMessageBoxLog()[0].caption, "");
  }
  EXPECT_EQ(GetAssetRegistry().count, 0u);
  for (uint32_t t = 0; t < AssetLoaderClass::kListCount; ++t) EXPECT_EQ(loader.GetCount(t), 0u);
}

TEST(AssetLoader, UniqueNamesAddANumber) {
  AssetLoaderClass loader;
  GWRef* a = loader.CreateAsset("Box", GW_TYPE_DUMMY, true, nullptr);
  GWRef* b = loader.CreateAsset("Box", GW_TYPE_DUMMY, true, nullptr);
  EXPECT_TRUE(std::regex_match(NameOf(a), std::regex("Box_[0-9]+"))) << NameOf(a);
  EXPECT_NE(NameOf(a), NameOf(b));
  EXPECT_EQ(loader.FindAsset(GW_TYPE_DUMMY, "Box"), a);  // by the substring pass
}

TEST(AssetLoader, SameNamedBonesShareOneBindMatrix) {
  AssetLoaderClass loader;
  auto* first = dynamic_cast<GWBone*>(loader.CreateAsset("rig_hip", GW_TYPE_BONE, false, nullptr));
  ASSERT_NE(first, nullptr);
  first->inverseBindMatrix->SetTranslation(GWVector3(0, 0, -24));
  auto* second = dynamic_cast<GWBone*>(loader.CreateAsset("rig_hip", GW_TYPE_BONE, false, nullptr));
  // The substring pass: a bone named hip finds rig_hip too.
  auto* third = dynamic_cast<GWBone*>(loader.CreateAsset("hip", GW_TYPE_BONE, false, nullptr));
  auto* other = dynamic_cast<GWBone*>(loader.CreateAsset("knee", GW_TYPE_BONE, false, nullptr));
  ASSERT_NE(second, nullptr);
  ASSERT_NE(third, nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(second->inverseBindMatrix, first->inverseBindMatrix);
  EXPECT_EQ(third->inverseBindMatrix, first->inverseBindMatrix);
  EXPECT_NE(other->inverseBindMatrix, first->inverseBindMatrix);
  EXPECT_TRUE(second->cloneFlags & GW_BONE_SHARED_MATRIX);
  EXPECT_FALSE(first->cloneFlags & GW_BONE_SHARED_MATRIX);
  EXPECT_FALSE(other->cloneFlags & GW_BONE_SHARED_MATRIX);
  EXPECT_EQ(NameOf(third), "hip");
  EXPECT_EQ(loader.GetCount(GW_TYPE_BONE), 4u);
}

TEST(AssetLoader, FindAssetByKindAndName) {
  AssetTest::ProbeKinds probes;
  AssetLoaderClass loader;
  GWRef* walkFast = loader.CreateAsset("walk_fast", GW_TYPE_DUMMY, false, nullptr);
  GWRef* walk = loader.CreateAsset("walk", AssetTest::ProbeRecord::kTypeId, false, nullptr);
  GWRef* run = loader.CreateAsset("run", GW_TYPE_BONE, false, nullptr);
  struct Case {
    uint32_t type;
    const char* name;
    GWRef* expected;
  };
  const Case cases[] = {
      {GW_TYPE_DUMMY, "walk_fast", walkFast},
      {GW_TYPE_DUMMY, "walk", walkFast},  // no exact match: the first containing it
      {GW_TYPE_DUMMY, "fast", walkFast},
      {GW_TYPE_DUMMY, "run", nullptr},
      {GW_TYPE_ANY, "walk", walk},  // every list in order, exact names only
      {GW_TYPE_ANY, "run", run},
      {GW_TYPE_ANY, "fast", nullptr},
      {GW_TYPE_ANY_KEYFRAME_ANIMATION, "walk", walk},  // list 21 is one of 19 to 21
      {GW_TYPE_ANY_KEYFRAME_ANIMATION, "wal", nullptr},
      {GW_TYPE_ANY_MATERIAL, "walk", nullptr},
      {GW_TYPE_TEXT_PANEL_2D, "walk", nullptr},
      {GW_TYPE_BONE, "walk", nullptr},
      {40, "walk", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + c.name);
    EXPECT_EQ(loader.FindAsset(c.type, c.name), c.expected);
  }
  EXPECT_EQ(loader.FindAsset(GW_TYPE_ANY, nullptr), nullptr);

  walk->uniqueId = 0x51000;
  walkFast->uniqueId = 0x52000;
  EXPECT_EQ(loader.FindAssetById(GW_TYPE_ANY, 0x51000), walk);
  EXPECT_EQ(loader.FindAssetById(GW_TYPE_ANY_KEYFRAME_ANIMATION, 0x51000), walk);
  EXPECT_EQ(loader.FindAssetById(GW_TYPE_DUMMY, 0x51000), nullptr);
  EXPECT_EQ(loader.FindAssetById(GW_TYPE_DUMMY, 0x52000), walkFast);
  EXPECT_EQ(loader.FindAssetById(GW_TYPE_ANY, 0x53000), nullptr);
}

TEST(AssetLoader, RegistriesTakeWhatFits) {
  AssetLoaderClass loader;
  GWRef* slots[2] = {nullptr, nullptr};
  AssetRegistry mine{slots, 2, 0};
  GetAssetRegistry().count = 0;
  for (int i = 0; i < 3; ++i)
    loader.CreateAsset(("m" + std::to_string(i)).c_str(), GW_TYPE_DUMMY, false, &mine);
  // A full registry drops the registration, never the object; the program-wide one is
  // not used when a registry is given.
  EXPECT_EQ(mine.count, 2u);
  EXPECT_EQ(NameOf(slots[1]), "m1");
  EXPECT_EQ(loader.GetCount(GW_TYPE_DUMMY), 3u);
  EXPECT_EQ(GetAssetRegistry().count, 0u);

  for (uint32_t i = 0; i < AssetLoaderClass::kRegistryCapacity + 4; ++i)
    loader.CreateAsset(("p" + std::to_string(i)).c_str(), GW_TYPE_DUMMY, false, nullptr);
  EXPECT_EQ(GetAssetRegistry().count, AssetLoaderClass::kRegistryCapacity);
  EXPECT_EQ(FindRegisteredAsset(&GetAssetRegistry(), "p256"), nullptr);
  EXPECT_NE(loader.FindAsset(GW_TYPE_DUMMY, "p256"), nullptr);
}

TEST(AssetLoader, RemoveAssetForgetsWithoutReleasing) {
  AssetLoaderClass loader;
  GetAssetRegistry().count = 0;
  GWRef* a = loader.CreateAsset("a", GW_TYPE_DUMMY, false, nullptr);
  GWRef* b = loader.CreateAsset("b", GW_TYPE_DUMMY, false, nullptr);
  EXPECT_FALSE(loader.RemoveAsset(nullptr));
  GWDummy stranger;
  EXPECT_TRUE(loader.RemoveAsset(&stranger));
  EXPECT_EQ(loader.GetCount(GW_TYPE_DUMMY), 2u);
  EXPECT_TRUE(loader.RemoveAsset(a));
  EXPECT_EQ(loader.GetCount(GW_TYPE_DUMMY), 1u);
  EXPECT_EQ(loader.GetAsset(GW_TYPE_DUMMY, 0), b);
  EXPECT_EQ(a->referenceCount, 1);
  // Gone from the registry of names too, so a parent lookup never meets it.
  EXPECT_EQ(FindRegisteredAsset(&GetAssetRegistry(), "a"), nullptr);
  EXPECT_EQ(FindRegisteredAsset(&GetAssetRegistry(), "b"), b);
  a->owner = nullptr;
  GWRef::Release(a);
}

TEST(AssetLoader, ReleasingAnObjectTakesItOutOfItsLoader) {
  AssetTest::ProbeKinds probes;
  AssetLoaderClass loader;
  GWRef* a = loader.CreateAsset("a", GW_TYPE_DUMMY, false, nullptr);
  loader.CreateAsset("b", GW_TYPE_DUMMY, false, nullptr);
  EXPECT_EQ(GWRef::Release(a), 0);
  EXPECT_EQ(loader.GetCount(GW_TYPE_DUMMY), 1u);
  EXPECT_EQ(NameOf(loader.GetAsset(GW_TYPE_DUMMY, 0)), "b");
  EXPECT_EQ(DeleteLog(), (std::vector<std::string>{"delete a"}));
}

TEST(AssetLoader, DestructionLeavesHeldObjectsAliveAndUnlinked) {
  AssetTest::ProbeKinds probes;
  GetAssetRegistry().count = 0;
  auto loader = std::make_unique<AssetLoaderClass>();
  GWRef* root = loader->CreateAsset("root", GW_TYPE_DUMMY, false, nullptr);
  GWRef* kept = loader->CreateAsset("kept", GW_TYPE_DUMMY, false, nullptr);
  GWRef* leaf = loader->CreateAsset("leaf", GW_TYPE_DUMMY, false, nullptr);
  GWRef* bone = loader->CreateAsset("bone", GW_TYPE_BONE, false, nullptr);
  GWRef::AddChild(root, kept);
  GWRef::AddChild(kept, leaf);
  // Game code holds the middle of the tree.
  kept->AddRef();
  loader.reset();
  EXPECT_EQ(DeleteLog(), (std::vector<std::string>{"delete bone", "delete leaf", "delete root"}));
  EXPECT_EQ(kept->referenceCount, 1);
  EXPECT_EQ(kept->owner, nullptr);
  EXPECT_EQ(kept->parent, nullptr);
  EXPECT_EQ(kept->firstChild, nullptr);
  EXPECT_EQ(FindRegisteredAsset(&GetAssetRegistry(), "kept"), nullptr);
  (void)bone;
  // Its last release deletes it without a loader to tell.
  EXPECT_EQ(GWRef::Release(kept), 0);
  EXPECT_EQ(DeleteLog().back(), "delete kept");
}

TEST(AssetLoader, DestructionSurvivesObjectsReleasingEachOther) {
  AssetTest::ProbeKinds probes;
  auto loader = std::make_unique<AssetLoaderClass>();
  auto* first =
      static_cast<AssetTest::ProbeDummy*>(loader->CreateAsset("first", GW_TYPE_DUMMY, false, nullptr));
  auto* second =
      static_cast<AssetTest::ProbeDummy*>(loader->CreateAsset("second", GW_TYPE_DUMMY, false, nullptr));
  auto* third =
      static_cast<AssetTest::ProbeDummy*>(loader->CreateAsset("third", GW_TYPE_DUMMY, false, nullptr));
  // The last entry holds the first, which holds the second: releasing the third deletes
  // the first (an earlier entry of the same list) and the first's deletion the second.
  first->AddRef();
  third->held = first;
  second->AddRef();
  first->held = second;
  loader.reset();
  EXPECT_EQ(DeleteLog(), (std::vector<std::string>{"delete third", "delete first", "delete second"}));
}
