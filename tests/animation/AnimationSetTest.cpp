// Animation sets: entries, binding to a tree and unbinding, the one report per clip that
// the set makes of its animations' events, listeners that answer, replay or release the
// set from their callbacks, copies and destruction.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWAnimationSetData.h"
#include "engine/gfx/GWCloneOptions.h"
#include "engine/gfx/GWDummy.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "tests/animation/AnimationFixtures.h"

using namespace GlimmerwickGfx;
using AnimationTest::MakeTRS;
using AnimationTest::RecordingListener;

namespace {

GWDummy* Dummy(const char* name, GWDummy* parent = nullptr) {
  auto* d = new GWDummy();
  d->name = name;
  if (parent) GWRef::AddChild(parent, d);
  return d;
}

// A root with the nodes "a" and "b", and a set "clip" with entries for "a", "b" and "c"
// (not in the tree), each a TRS animation moving along X over 100 ms (b over lengthB).
class SetTest : public testing::Test {
 protected:
  void SetUp() override { Build(100); }
  void TearDown() override {
    if (set) set->Unbind(nullptr);
    GWRef::Release(set);
    for (GWDummy* n : {b, a, root}) GWRef::Release(n);
  }

  void Build(uint32_t lengthB) {
    root = Dummy("root");
    a = Dummy("a", root);
    b = Dummy("b", root);
    set = new GWAnimationSet();
    set->name = "clip";
    const uint32_t lengths[3] = {100, lengthB, 100};
    const char* names[3] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
      GWAnimationTRS* anim = MakeTRS(lengths[i], {{0, 0, 0, 0}, {lengths[i], 10.0f * (i + 1), 0, 0}});
      EXPECT_TRUE(set->AddAnimation(names[i], GW_TYPE_DUMMY, anim));
      GWRef::Release(anim);  // the entry's reference is the one that counts
    }
  }

  GWAnimation* Anim(int i) const { return set->GetEntry(i)->animation; }

  // One frame of the nodes the game updates.
  void Frame(uint32_t t) {
    now = t;
    for (GWDummy* n : {a, b}) n->ApplyAnimation(t, false);
  }
  void Frames(uint32_t from, uint32_t to, uint32_t step = 16) {
    for (uint32_t t = from; t <= to; t += step) Frame(t);
  }

  GWDummy *root = nullptr, *a = nullptr, *b = nullptr;
  GWAnimationSet* set = nullptr;
  RecordingListener listener;
  uint32_t now = 0;
};

}  // namespace

TEST_F(SetTest, EntriesByNameWithoutDuplicates) {
  EXPECT_EQ(set->GetEntryCount(), 3u);
  GWAnimationSetData* first = set->FindEntry("a");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->targetTypeId, GW_TYPE_DUMMY);
  EXPECT_EQ(first->animation->backLink, set);
  EXPECT_EQ(first->animation->referenceCount, 1);
  GWAnimationTRS* other = MakeTRS(500, {{0, 0, 0, 0}});
  EXPECT_FALSE(set->AddAnimation("a", GW_TYPE_BONE, other));
  EXPECT_EQ(set->GetEntryCount(), 3u);
  EXPECT_EQ(set->FindEntry("a"), first);
  EXPECT_EQ(first->targetTypeId, GW_TYPE_DUMMY);
  EXPECT_EQ(other->referenceCount, 1);
  EXPECT_EQ(set->FindEntry("d"), nullptr);
  EXPECT_EQ(set->FindEntry(nullptr), nullptr);
  EXPECT_EQ(set->GetLength(), 100u);

  // Names are kept to 47 bytes and found in that form, however long the name asked for.
  const std::string longName(60, 'x');
  EXPECT_TRUE(set->AddAnimation(longName.c_str(), GW_TYPE_BONE, other));
  GWAnimationSetData* cut = set->FindEntry(longName.c_str());
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(std::string(cut->name), longName.substr(0, 47));
  EXPECT_EQ(set->FindEntry(longName.substr(0, 47).c_str()), cut);
  EXPECT_FALSE(set->AddAnimation((longName + "yy").c_str(), GW_TYPE_BONE, other));
  GWRef::Release(other);

  GWAnimationSet empty;
  EXPECT_EQ(empty.GetLength(), 0u);
  EXPECT_EQ(empty.FindEntry("a"), nullptr);
  empty.AddAnimation("no animation", GW_TYPE_DUMMY, nullptr);
  EXPECT_EQ(empty.GetLength(), 0u);
}

TEST_F(SetTest, BindFindsTheTargetsThereAndUnbindTakesThemOff) {
  set->Bind(root, 1.0f);
  EXPECT_EQ(set->boundCount, 2u);
  EXPECT_EQ(a->animationEntry, set->FindEntry("a"));
  EXPECT_EQ(b->animationEntry, set->FindEntry("b"));
  EXPECT_EQ(set->FindEntry("a")->boundTarget, a);
  EXPECT_EQ(set->FindEntry("c")->boundTarget, nullptr);
  EXPECT_EQ(a->referenceCount, 2);
  EXPECT_EQ(Anim(0)->referenceCount, 2);
  // Binding again changes no count.
  set->Bind(root, 1.0f);
  EXPECT_EQ(set->boundCount, 2u);
  EXPECT_EQ(a->referenceCount, 2);
  EXPECT_EQ(set->FindEntry("a")->referenceCount, 2);

  set->Unbind(nullptr);
  EXPECT_EQ(set->boundCount, 0u);
  EXPECT_EQ(a->animationEntry, nullptr);
  EXPECT_EQ(b->animationEntry, nullptr);
  EXPECT_EQ(set->FindEntry("a")->boundTarget, nullptr);
  EXPECT_EQ(a->referenceCount, 1);
  EXPECT_EQ(Anim(0)->referenceCount, 1);
  EXPECT_EQ(set->FindEntry("a")->referenceCount, 1);
  set->Bind(nullptr, 1.0f);
  EXPECT_EQ(set->boundCount, 0u);
}

TEST_F(SetTest, UnbindOverAnotherTreeLeavesTheCountRight) {
  set->Bind(root, 1.0f);
  // A tree that holds only "a": "b" stays bound, and counts.
  GWDummy* other = Dummy("other");
  GWDummy* otherA = Dummy("a", other);
  set->Unbind(other);
  EXPECT_EQ(set->boundCount, 1u);
  EXPECT_EQ(otherA->animationEntry, nullptr);
  EXPECT_EQ(set->FindEntry("a")->boundTarget, nullptr);
  EXPECT_EQ(set->FindEntry("b")->boundTarget, b);
  set->Bind(root, 1.0f);
  EXPECT_EQ(set->boundCount, 2u);
  set->Play(0, 0, 1.0f, &listener, -1);
  Frames(16, 48);
  EXPECT_EQ(listener.notified, (std::vector<uint32_t>{2, 1, 1}));
  GWRef::Release(otherA);
  GWRef::Release(other);
}

TEST_F(SetTest, EventsAreReportedOnceEveryBoundAnimationHasReachedThem) {
  set->Bind(root, 1.0f);
  set->Play(1000, 0, 1.0f, &listener, -1);
  EXPECT_EQ(Anim(0)->backLink, set);
  Frames(1016, 1048);
  EXPECT_EQ(listener.notified, (std::vector<uint32_t>{2, 1, 1}));
  EXPECT_EQ(listener.animationEvents, (std::vector<uint32_t>{2, 2, 1, 1, 1, 1}));
  EXPECT_EQ(listener.lastStartTime, 1000u);
  EXPECT_FLOAT_EQ(b->localMatrix.m[12], 9.6f);  // 48 ms of 20 units over 100 ms

  // The end: once, when the second animation passes it; both stop there.
  Frames(1064, 1400);
  ASSERT_FALSE(listener.notified.empty());
  EXPECT_EQ(listener.notified.back(), 3u);
  EXPECT_EQ(std::count(listener.notified.begin(), listener.notified.end(), 3u), 1);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Anim(i)->playing, 0) << i;
    EXPECT_EQ(Anim(i)->position, 100) << i;
  }
  EXPECT_FLOAT_EQ(b->localMatrix.m[12], 20.0f);
  EXPECT_EQ(set->listener, &listener);  // it answered 0
}

TEST_F(SetTest, AListenerAnsweringTwoToTheEndIsForgotten) {
  set->Bind(root, 1.0f);
  listener.endAnswer = GW_ANIMATION_ANSWER_DETACH;
  set->Play(0, GW_PLAY_LOOP, 1.0f, &listener, -1);
  Frames(16, 112);
  EXPECT_EQ(listener.notified.back(), 3u);
  EXPECT_EQ(set->listener, nullptr);
  const size_t heard = listener.notified.size();
  // The looping clip runs on, unheard by the set's old listener.
  Frames(128, 600);
  EXPECT_EQ(listener.notified.size(), heard);
  EXPECT_EQ(Anim(0)->playing, 1);
  // The next Play gives the set a listener again.
  set->Play(700, 0, 1.0f, &listener, -1);
  Frame(716);
  EXPECT_EQ(listener.notified.size(), heard + 1);
}

TEST_F(SetTest, ALoopingClipReportsTheEndThenTheStartAtEachWrap) {
  set->Bind(root, 1.0f);
  set->Play(0, GW_PLAY_LOOP, 1.0f, &listener, -1);
  Frames(16, 2000, 25);
  std::vector<uint32_t> wraps;
  for (size_t i = 1; i < listener.notified.size(); ++i) {
    if (listener.notified[i - 1] == 3) wraps.push_back(listener.notified[i]);
  }
  EXPECT_GE(wraps.size(), 15u);
  for (uint32_t e : wraps) EXPECT_EQ(e, 2u);
  EXPECT_EQ(Anim(0)->playing, 1);
  EXPECT_EQ(Anim(1)->playing, 1);
}

TEST_F(SetTest, UnboundSetsReportEveryEventAtOnce) {
  set->Play(0, 0, 1.0f, &listener, -1);
  Anim(2)->Evaluate(16, nullptr);
  Anim(2)->Evaluate(32, nullptr);
  Anim(2)->Evaluate(200, nullptr);
  EXPECT_EQ(listener.notified, (std::vector<uint32_t>{2, 1, 3}));
}

TEST_F(SetTest, EntriesOfDifferentLengthsEndWhenTheEndsAddUp) {
  // The shorter clip keeps reporting its end each frame it is held there: the set's end
  // comes when those reports reach the bound count, before the longer clip is done.
  TearDown();
  Build(300);
  set->Bind(root, 1.0f);
  set->Play(0, 0, 1.0f, &listener, -1);
  Frames(25, 125, 25);
  EXPECT_EQ(listener.notified.back(), 3u);
  EXPECT_EQ(Anim(1)->playing, 0);
  EXPECT_EQ(Anim(1)->position, 300);
  EXPECT_LT(b->localMatrix.m[12], 20.0f);
}

TEST_F(SetTest, AListenerMayReplayTheSetFromItsEnd) {
  set->Bind(root, 1.0f);
  int replays = 0;
  listener.onNotify = [&](uint32_t event, GWAnimationSet* s) {
    if (event == 3 && replays++ == 0) s->Play(now, 0, 1.0f, &listener, -1);
  };
  set->Play(0, 0, 1.0f, &listener, -1);
  Frames(25, 100, 25);
  ASSERT_EQ(listener.notified.back(), 3u);
  // The new run is not stopped by the end of the old one.
  EXPECT_EQ(Anim(0)->playing, 1);
  EXPECT_EQ(Anim(1)->playing, 1);
  EXPECT_EQ(Anim(0)->clock.start, 100u);
  listener.notified.clear();
  Frames(125, 250, 25);
  EXPECT_EQ(listener.notified, (std::vector<uint32_t>{2, 1, 1, 3}));
  EXPECT_FLOAT_EQ(a->localMatrix.m[12], 10.0f);
}

TEST_F(SetTest, AListenerMayUnbindAndReleaseTheSetFromItsEnd) {
  set->Bind(root, 1.0f);
  listener.onNotify = [&](uint32_t event, GWAnimationSet* s) {
    if (event != 3) return;
    s->Unbind(nullptr);
    GWRef::Release(s);
    set = nullptr;
  };
  set->Play(0, 0, 1.0f, &listener, -1);
  Frames(25, 200, 25);
  EXPECT_EQ(set, nullptr);
  EXPECT_EQ(a->animationEntry, nullptr);
  EXPECT_EQ(b->animationEntry, nullptr);
  EXPECT_EQ(a->referenceCount, 1);
}

TEST_F(SetTest, NodesOutliveTheirSetSafely) {
  set->Bind(root, 1.0f);
  set->Play(0, 0, 1.0f, &listener, -1);
  GWAnimation* animation = Anim(0);
  Frame(16);
  GWRef::Release(set);
  set = nullptr;
  // The nodes keep their entries and animations, which no longer report to a set.
  EXPECT_EQ(animation->backLink, nullptr);
  EXPECT_EQ(a->referenceCount, 1);
  const size_t heard = listener.notified.size();
  Frames(32, 300);
  EXPECT_EQ(listener.notified.size(), heard);
  EXPECT_FLOAT_EQ(a->localMatrix.m[12], 10.0f);
}

TEST_F(SetTest, CopiesHoldCopiedAnimationsAndNoBindings) {
  set->Bind(root, 1.0f);
  set->Play(0, 0, 1.0f, &listener, -1);
  for (AssetLoaderClass* loader : {static_cast<AssetLoaderClass*>(nullptr), new AssetLoaderClass()}) {
    SCOPED_TRACE(loader ? "through a loader" : "without a loader");
    GWAnimationSet copy;
    GWCloneOptions options;
    options.words[GW_CLONE_WORD_ENTITY] = GW_CLONE_NAME;
    copy.CopyFrom(set, &options, loader);
    EXPECT_EQ(copy.name, "clip");
    ASSERT_EQ(copy.GetEntryCount(), 3u);
    EXPECT_EQ(copy.boundCount, 0u);
    EXPECT_EQ(copy.listener, nullptr);
    for (uint32_t i = 0; i < 3; ++i) {
      GWAnimationSetData* entry = copy.GetEntry(i);
      EXPECT_STREQ(entry->name, set->GetEntry(i)->name);
      EXPECT_EQ(entry->boundTarget, nullptr);
      auto* made = dynamic_cast<GWAnimationTRS*>(entry->animation);
      ASSERT_NE(made, nullptr);
      EXPECT_NE(entry->animation, Anim(i));
      EXPECT_EQ(made->backLink, &copy);
      EXPECT_EQ(made->TranslationKeys(), static_cast<GWAnimationTRS*>(Anim(i))->TranslationKeys());
      EXPECT_EQ(made->referenceCount, loader ? 2 : 1);
    }
    if (loader) {
      EXPECT_EQ(loader->GetCount(GW_TYPE_ANIMATION_TRS), 3u);
    }
    // Copying again lets the first copies go.
    copy.CopyFrom(set, &options, loader);
    EXPECT_EQ(copy.GetEntryCount(), 3u);
    delete loader;
  }
  EXPECT_EQ(set->boundCount, 2u);
  EXPECT_EQ(Anim(0)->backLink, set);
}

TEST(SetOnParameters, AParameterGoesWithItsOwnerAndLeavesTheSetsBoundToItUnbound) {
  // A set driving a material's "opacity" found by name; the material goes first, the set
  // after it, in either order of the set's own release.
  for (bool unbindFirst : {false, true}) {
    auto* material = new GWFixedMaterial();
    auto* set = new GWAnimationSet();
    GWAnimationParam* fade = AnimationTest::MakeFloatParam("opacityValue", 100, {{0, 1.0f}, {100, 0.0f}});
    ASSERT_TRUE(set->AddAnimation("opacity", GW_TYPE_PARAMETER, fade));
    GWRef::Release(fade);
    set->Bind(material, 1.0f);
    GWAnimationSetData* entry = set->GetEntry(0);
    ASSERT_EQ(entry->boundTarget, &material->opacity);
    EXPECT_EQ(material->opacity.entry, entry);
    EXPECT_EQ(material->opacity.referenceCount, 1) << "a parameter is bound without a reference";
    EXPECT_EQ(GWRef::Release(material), 0);
    EXPECT_EQ(entry->boundTarget, nullptr);
    if (unbindFirst) set->Unbind(nullptr);
    EXPECT_EQ(set->GetEntry(0)->animation->referenceCount, 1);
    GWRef::Release(set);
  }
}
