// TRS animations: which evaluator each channel gets and what it gives, the local matrix,
// layers blended by weight, clones that share keys, and a node driven by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/gfx/GWAnimationSetData.h"
#include "engine/gfx/GWCloneOptions.h"
#include "engine/gfx/GWDummy.h"
#include "tests/animation/AnimationFixtures.h"

using namespace GlimmerwickGfx;
using AnimationTest::MakeTRS;

namespace {

const float kHalf = std::sqrt(0.5f);

// The translation channel's value at a position, through the evaluator chosen for it;
// the record it starts from is (-1, -1, -1), which a channel without an evaluator keeps.
GWVector3 TranslationAt(GWAnimationTRS& a, int32_t position, bool offScreen) {
  a.position = position;
  float v[4] = {-1, -1, -1, 0};
  if (GWAnimationTRS::Evaluator e = a.evaluators[GWAnimationTRS::kTranslation][offScreen ? 1 : 0])
    e(a, GWAnimationTRS::kTranslation, v);
  return GWVector3(v[0], v[1], v[2]);
}

// Evaluates at time after a Play at 0 and returns the output matrix (must be there).
const GWMatrix44& MatrixAt(GWAnimationTRS& a, uint32_t time) {
  const GWValueRecord* out = a.Evaluate(time, nullptr);
  EXPECT_EQ(out->kind, GW_VALUE_MATRIX);
  static const GWMatrix44 none;
  return out->matrix ? *out->matrix : none;
}

}  // namespace

TEST(TRSEvaluators, ChosenByKeysInterpolationAndFlags) {
  struct Case {
    const char* name;
    uint32_t keys;  // 1: (4, 0, 0) at 0; 2: and (14, 0, 0) at 100
    uint32_t interpolation;
    uint8_t flags;
    bool offScreen;
    int32_t position;
    float want;  // x of the value; -1 the record kept
  };
  const Case kCases[] = {
      {"linear", 2, 1, 0x10, false, 50, 9},
      {"linear at a key", 2, 1, 0x10, false, 100, 14},
      {"linear past the last key", 2, 1, 0x10, false, 400, 14},
      {"linear off screen holds", 2, 1, 0x10, true, 50, 4},
      {"hold", 2, 1, 0x00, false, 50, 4},
      {"hold at the next key", 2, 1, 0x00, false, 100, 14},
      {"one key is constant", 1, 1, 0x10, false, 400, 4},
      {"one key off screen", 1, 1, 0x10, true, 400, 4},
      {"one stored key is constant too", 1, 4, 0x10, false, 50, 4},
      {"stored keys are not evaluated", 2, 4, 0x10, false, 50, -1},
      {"other interpolations have no keys", 2, 0, 0x10, false, 50, -1},
      {"interpolation 2", 2, 2, 0x10, false, 50, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    GWAnimationTRS a;
    a.SetInterpolation(c.interpolation, GWAnimationTRS::kTranslation);
    a.SetChannelFlags(c.flags, GWAnimationTRS::kTranslation);
    a.AllocKeys(GWAnimationTRS::kTranslation, c.keys);
    if (GWKeyframe_Vector3Linear* k = a.TranslationKeys()) {
      k[0].value = GWVector3(4, 0, 0);
      if (c.keys > 1) {
        k[1].time = 100;
        k[1].value = GWVector3(14, 0, 0);
      }
    }
    a.LinkKeys();
    EXPECT_EQ(TranslationAt(a, c.position, c.offScreen).x, c.want);
  }
}

TEST(TRSEvaluators, ACountWithoutKeysIsNoKeys) {
  GWAnimationTRS a;
  // Interpolation 0: the count is kept but nothing is made, and a count of 1 must not
  // select the constant evaluator over a missing array.
  a.AllocKeys(GWAnimationTRS::kRotation, 1);
  a.AllocKeys(GWAnimationTRS::kScale, 3);
  EXPECT_EQ(a.keyCounts[GWAnimationTRS::kRotation], 1u);
  EXPECT_EQ(a.keyCounts[GWAnimationTRS::kScale], 3u);
  EXPECT_EQ(a.RotationKeys(), nullptr);
  EXPECT_EQ(a.ScaleKeys(), nullptr);
  a.LinkKeys();
  for (auto& channel : a.evaluators) {
    EXPECT_EQ(channel[0], nullptr);
    EXPECT_EQ(channel[1], nullptr);
  }
  a.Play(0, 0, 1.0f, nullptr, -1, -1);
  const GWMatrix44& m = MatrixAt(a, 16);
  // The records as constructed: the rotation (0, 0, 0, -1) is the identity.
  EXPECT_FLOAT_EQ(m.m[0], 1.0f);
  EXPECT_FLOAT_EQ(m.m[5], 1.0f);
  EXPECT_FLOAT_EQ(m.m[10], 1.0f);
}

TEST(TRSEvaluators, RotationsInterpolateSphericallyAndLinkKeys) {
  GWAnimationTRS* a = MakeTRS(1000, {}, {{0, 0, 0, 0, 1}, {1000, 0, 0, kHalf, kHalf}});
  const GWKeyframe_QuatLinear* keys = a->RotationKeys();
  EXPECT_EQ(keys[0].next, &keys[1]);
  EXPECT_EQ(keys[1].previous, &keys[0]);
  EXPECT_EQ(keys[0].previous, nullptr);
  EXPECT_EQ(keys[1].next, nullptr);
  a->position = 500;
  float q[4] = {0, 0, 0, 0};
  a->evaluators[GWAnimationTRS::kRotation][0](*a, GWAnimationTRS::kRotation, q);
  EXPECT_NEAR(q[2], std::sin(0.3927f), 1e-5f);
  EXPECT_NEAR(q[3], std::cos(0.3927f), 1e-5f);
  GWRef::Release(a);
}

TEST(TRSMatrix, RotationForRowVectorsWithTheScaleOnTheDiagonalOnly) {
  struct Case {
    const char* name;
    GWQuaternion q;
    float want[16];
  };
  const Case kCases[] = {
      {"identity", {0, 0, 0, -1}, {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1}},
      // A quarter turn about Z: x goes to y. Only the z diagonal element is left to
      // scale; the off-diagonal ones are not scaled.
      {"quarter turn about Z", {0, 0, kHalf, kHalf}, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1}},
  };
  for (const Case& c : kCases) {
    GWValueRecord records[4];
    records[0].SetFloat(0, 1);
    records[0].SetFloat(1, 2);
    records[0].SetFloat(2, 3);
    records[1].SetFloat(0, c.q.x);
    records[1].SetFloat(1, c.q.y);
    records[1].SetFloat(2, c.q.z);
    records[1].SetFloat(3, c.q.w);
    for (int i = 0; i < 3; ++i) records[2].SetFloat(i, 2);
    GWMatrix44 m;
    GWAnimationTRS::BuildMatrix(records, m);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i], c.want[i], 1e-6f) << c.name << " element " << i;
  }
}

TEST(TRSEvaluate, BuildsTheOutputFromTheChannelsAtThePlayPosition) {
  GWAnimationTRS* a =
      MakeTRS(100, {{0, 0, 0, 0}, {100, 10, 0, 0}}, {{0, 0, 0, kHalf, kHalf}}, {{0, 2, 2, 2}});
  a->Play(1000, 0, 1.0f, nullptr, -1, -1);
  const GWMatrix44& m = MatrixAt(*a, 1050);
  EXPECT_EQ(a->position, 50);
  EXPECT_FLOAT_EQ(m.m[12], 5.0f);
  EXPECT_NEAR(m.m[1], 1.0f, 1e-6f);
  EXPECT_NEAR(m.m[10], 2.0f, 1e-6f);
  EXPECT_EQ(a->GetTarget(GWAnimationTRS::kTargetTranslation)->kind, GW_VALUE_VECTOR3);
  EXPECT_EQ(a->GetTarget(GWAnimationTRS::kTargetRotation)->kind, GW_VALUE_QUATERNION);
  // Off screen the translation holds its key.
  a->offScreen = 1;
  EXPECT_FLOAT_EQ(MatrixAt(*a, 1080).m[12], 0.0f);
  // Stopped, the output stays as it was.
  a->playing = 0;
  EXPECT_FLOAT_EQ(a->Evaluate(1090, nullptr)->matrix->m[12], 0.0f);
  GWRef::Release(a);
}

TEST(TRSLayers, BlendByWeightUnlessTheLayerAsksNotTo) {
  struct Case {
    const char* name;
    float weight;
    uint8_t layerFlags;
    GWQuaternion layerRotation;
    float wantX;
    GWQuaternion wantRotation;
  };
  const Case kCases[] = {
      {"half", 0.5f, 0x10, {0, 0, kHalf, kHalf}, 5.0f, {0, 0, 0.5f * kHalf, 0.5f + 0.5f * kHalf}},
      // The layer's rotation on the other side of the sphere: the base record is turned
      // over first, so the blend is of the same rotation the short way.
      {"other side", 0.5f, 0x10, {0, 0, -kHalf, -kHalf}, 5.0f, {0, 0, -0.5f * kHalf, -0.5f - 0.5f * kHalf}},
      {"quarter", 0.25f, 0x10, {0, 0, 0, 1}, 2.5f, {0, 0, 0, 1}},
      {"no blend", 0.5f, 0x10 | GW_CHANNEL_NO_BLEND, {0, 0, kHalf, kHalf}, 0.0f, {0, 0, 0, 1}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    GWAnimationTRS* base = MakeTRS(1000, {{0, 0, 0, 0}}, {{0, 0, 0, 0, 1}});
    GWAnimationTRS* layer = MakeTRS(
        1000, {{0, 10, 0, 0}},
        {{0, c.layerRotation.x, c.layerRotation.y, c.layerRotation.z, c.layerRotation.w}}, {}, c.layerFlags);
    layer->weight = c.weight;
    base->nextLayer = layer;  // the layer link holds the creation reference
    base->Play(0, 0, 1.0f, nullptr, -1, -1);
    layer->Play(0, 0, 1.0f, nullptr, -1, -1);
    base->Evaluate(16, nullptr);
    const GWValueRecord& t = base->targets[GWAnimationTRS::kTargetTranslation];
    const GWValueRecord& q = base->targets[GWAnimationTRS::kTargetRotation];
    EXPECT_FLOAT_EQ(t.GetFloat(0), c.wantX);
    EXPECT_NEAR(q.GetFloat(2), c.wantRotation.z, 1e-6f);
    EXPECT_NEAR(q.GetFloat(3), c.wantRotation.w, 1e-6f);
    // The layer's own records are not touched.
    EXPECT_FLOAT_EQ(layer->targets[GWAnimationTRS::kTargetTranslation].GetFloat(0), 0.0f);
    GWRef::Release(base);
  }
}

TEST(TRSLayers, ALayerChainThatComesBackIsCut) {
  GWAnimationTRS* a = MakeTRS(1000, {{0, 0, 0, 0}});
  GWAnimationTRS* b = MakeTRS(1000, {{0, 10, 0, 0}});
  b->weight = 0.5f;
  a->nextLayer = b;
  b->nextLayer = a;
  a->Play(0, 0, 1.0f, nullptr, -1, -1);
  b->Play(0, 0, 1.0f, nullptr, -1, -1);
  a->Evaluate(16, nullptr);
  EXPECT_FLOAT_EQ(a->targets[0].GetFloat(0), 5.0f);
  b->nextLayer = nullptr;  // the cycle's references, undone by hand
  GWRef::Release(a);
}

TEST(TRSCopy, SharesKeysUnlessWordElevenSaysNone) {
  GWAnimationTRS* source = MakeTRS(400, {{0, 0, 0, 0}, {400, 40, 0, 0}});
  source->Play(0, GW_PLAY_LOOP, 2.0f, nullptr, 10, 300);
  source->SetChannelFlags(0x20, 0);

  auto* copy = new GWAnimationTRS();
  GWCloneOptions options;
  copy->CopyFrom(source, &options, nullptr);
  EXPECT_EQ(copy->TranslationKeys(), source->TranslationKeys());
  EXPECT_EQ(copy->keyCounts[0], 2u);
  EXPECT_EQ(copy->cloneFlags,
            GW_ANIMATION_SHARED_TRANSLATION | GW_ANIMATION_SHARED_ROTATION | GW_ANIMATION_SHARED_SCALE);
  EXPECT_EQ(copy->length, 400u);
  EXPECT_EQ(copy->start, 10);
  EXPECT_EQ(copy->end, 300);
  EXPECT_EQ(copy->speed, 2.0f);
  EXPECT_EQ(copy->position, 0);
  EXPECT_EQ(copy->playFlags, 0);           // not copied
  EXPECT_EQ(copy->GetChannelFlags(0), 0);  // nor are the channel flags
  // The source goes first: the copy's keys stay (shared ownership).
  GWRef::Release(source);
  copy->Play(0, 0, 1.0f, nullptr, -1, -1);
  EXPECT_FLOAT_EQ(MatrixAt(*copy, 200).m[12], 20.0f);
  // Its release of data keeps keys it shares.
  copy->ReleaseData();
  EXPECT_NE(copy->TranslationKeys(), nullptr);

  // Without keys the copy has no evaluators either, and evaluates to its records.
  auto* bare = new GWAnimationTRS();
  options.words[GW_CLONE_WORD_ANIMATION] = GW_CLONE_ANIMATION_NO_KEYS;
  bare->CopyFrom(copy, &options, nullptr);
  EXPECT_EQ(bare->TranslationKeys(), nullptr);
  EXPECT_EQ(bare->keyCounts[0], 0u);
  EXPECT_EQ(bare->evaluators[0][0], nullptr);
  EXPECT_EQ(bare->cloneFlags, 0u);
  bare->Play(0, 0, 1.0f, nullptr, -1, -1);
  EXPECT_FLOAT_EQ(MatrixAt(*bare, 200).m[12], 0.0f);
  GWRef::Release(bare);
  GWRef::Release(copy);
}

TEST(TRSCopy, ReleaseDataDropsOwnKeysAndTheirEvaluators) {
  GWAnimationTRS* a = MakeTRS(100, {{0, 0, 0, 0}, {100, 10, 0, 0}}, {{0, 0, 0, 0, 1}});
  a->ReleaseData();
  EXPECT_EQ(a->TranslationKeys(), nullptr);
  EXPECT_EQ(a->RotationKeys(), nullptr);
  EXPECT_EQ(a->keyCounts[0], 0u);
  EXPECT_EQ(a->evaluators[0][0], nullptr);
  a->Play(0, 0, 1.0f, nullptr, -1, -1);
  a->Evaluate(50, nullptr);
  GWRef::Release(a);
}

TEST(TRSNode, ANodeTakesTheMatrixEachFrame) {
  GWAnimationTRS* a = MakeTRS(1000, {{0, 0, 0, 0}, {1000, 100, 0, 0}});
  auto* entry = new GWAnimationSetData();
  entry->animation = a;
  auto* node = new GWDummy();
  node->SetAnimationSet(entry, 1.0f, 0);
  a->Play(0, 0, 1.0f, nullptr, -1, -1);
  for (uint32_t t = 100; t <= 1200; t += 100) {
    node->ApplyAnimation(t, false);
    EXPECT_FLOAT_EQ(node->localMatrix.m[12], std::min(t, 1000u) / 10.0f) << t;
  }
  GWRef::Release(node);
  GWRef::Release(entry);
}
