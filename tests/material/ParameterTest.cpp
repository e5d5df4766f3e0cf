// Parameters driven by parameter animations: what is copied by each value type, the
// listener's answers, and the references an attached entry holds.
#include <gtest/gtest.h>

#include "engine/gfx/GWParameter.h"
#include "tests/material/ParamAnimation.h"

using namespace GlimmerwickGfx;

// A parameter built without arguments starts with no value kind and four zero words.
// ApplyAnimation returns false when there is no entry to evaluate, which tells the caller that
// nothing drove the value.
TEST(Parameter, WithoutAnEntryApplyAnimationIsFalseAndChangesNothing) {
  GWParameter p;
  EXPECT_EQ(p.typeId, GW_TYPE_PARAMETER);
  EXPECT_EQ(p.value.kind, GW_VALUE_NONE);
  for (uint32_t w : p.value.words) EXPECT_EQ(w, 0u);
  EXPECT_FALSE(p.ApplyAnimation(100, false));
  EXPECT_EQ(p.value.kind, GW_VALUE_NONE);
}

// The parameter's words start as 7 and the unused output words of the scalar cases are 9, so a 7
// in want proves the word was left alone and a 9 would show a copy that went too far. A byte
// result keeps only its low eight bits: 0x1FF arrives as 0xFF.
TEST(Parameter, ResultIsCopiedByTheAnimationsValueType) {
  struct Case {
    uint32_t valueType;
    uint32_t startKind;
    uint32_t output[4];
    uint32_t wantKind;
    uint32_t want[4];
  };
  const uint32_t quarter = 0x3E800000u;  // 0.25f
  const Case kCases[] = {
      {GW_VALUE_FLOAT, GW_VALUE_NONE, {quarter, 9, 9, 9}, GW_VALUE_FLOAT, {quarter, 7, 7, 7}},
      {GW_VALUE_BYTE, GW_VALUE_FLOAT, {0x1FF, 9, 9, 9}, GW_VALUE_BYTE, {0xFF, 7, 7, 7}},
      {GW_VALUE_INT, GW_VALUE_NONE, {0xFFFFFFFEu, 9, 9, 9}, GW_VALUE_INT, {0xFFFFFFFEu, 7, 7, 7}},
      // Vectors keep the kind the parameter had; a vector3 leaves word 3 alone.
      {GW_VALUE_VECTOR3, GW_VALUE_VECTOR4, {1, 2, 3, 4}, GW_VALUE_VECTOR4, {1, 2, 3, 7}},
      {GW_VALUE_VECTOR4, GW_VALUE_FLOAT, {1, 2, 3, 4}, GW_VALUE_FLOAT, {1, 2, 3, 4}},
      // A value type no parameter takes copies nothing.
      {GW_VALUE_MATRIX, GW_VALUE_FLOAT, {1, 2, 3, 4}, GW_VALUE_FLOAT, {7, 7, 7, 7}},
  };
  for (const Case& c : kCases) {
    GWParameter p;
    p.value.kind = c.startKind;
    for (uint32_t& w : p.value.words) w = 7;
    ParamAnimation* a = ParamAnimation::Make("x", c.valueType);
    for (int i = 0; i < 4; ++i) a->output.words[i] = c.output[i];
    GWAnimationSetData* entry = ParamAnimation::Entry(a);
    p.SetAnimationSet(entry, 1.0f, 0);
    EXPECT_TRUE(p.ApplyAnimation(40, false));
    EXPECT_EQ(p.value.kind, c.wantKind) << "value type " << c.valueType;
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(p.value.words[i], c.want[i]) << "value type " << c.valueType << " word " << i;
    // Detaching gives back the parameter's reference, which leaves the creation reference for the
    // Release below to drop.
    p.SetAnimationSet(nullptr, 0.0f, 0);
    GWRef::Release(entry);
  }
}

// Answer 0 copies the output, 1 keeps both the value and the entry, and 2 keeps the value but
// drops the entry. ApplyAnimation still returns true for 1 and 2.
TEST(Parameter, ListenerAnswersTwoDetachesAndOtherAnswersLeaveTheValue) {
  GWParameter p("opacity", GW_VALUE_FLOAT);
  ParamAnimation* a = ParamAnimation::Float("opacityValue", 0.5f);
  GWAnimationSetData* entry = ParamAnimation::Entry(a);
  p.SetAnimationSet(entry, 1.0f, 0);
  // One reference to the entry is the test's and one the parameter's. The animation has the
  // entry's reference and one more taken by the attach.
  EXPECT_EQ(entry->referenceCount, 2);
  EXPECT_EQ(a->referenceCount, 2);
  p.ApplyAnimation(0, false);
  EXPECT_EQ(p.GetFloat(), 0.5f);

  a->answer = 1;
  // The output moves to 0.9 so that a copy made despite the answer would show.
  a->output.SetFloat(0, 0.9f);
  EXPECT_TRUE(p.ApplyAnimation(10, false));
  EXPECT_EQ(p.GetFloat(), 0.5f);

  a->answer = 2;
  EXPECT_TRUE(p.ApplyAnimation(20, false));
  EXPECT_EQ(p.entry, nullptr);
  EXPECT_EQ(p.GetFloat(), 0.5f);
  EXPECT_EQ(entry->referenceCount, 1);
  EXPECT_EQ(a->referenceCount, 1);
  // Detached: a later detach releases nothing more, and the value stays.
  p.SetAnimationSet(nullptr, 0.0f, 0);
  EXPECT_EQ(entry->referenceCount, 1);
  EXPECT_FALSE(p.ApplyAnimation(30, false));
  GWRef::Release(entry);
}

TEST(Parameter, ReattachingTheSameEntryKeepsOneReference) {
  // On the heap, because GWRef::Release ends its life further down.
  GWParameter* p = new GWParameter("fov", GW_VALUE_FLOAT);
  ParamAnimation* a = ParamAnimation::Float("fov", 1.0f);
  GWAnimationSetData* entry = ParamAnimation::Entry(a);
  p->SetAnimationSet(entry, 1.0f, 0);
  p->SetAnimationSet(entry, 1.0f, 0);
  EXPECT_EQ(entry->referenceCount, 2);
  EXPECT_EQ(a->referenceCount, 2);
  // Cloning copies nothing; releasing detaches.
  GWParameter copy;
  copy.CopyFrom(p, nullptr, nullptr);
  EXPECT_EQ(copy.entry, nullptr);
  EXPECT_EQ(copy.name, "");
  // ReleaseData detaches but leaves the parameter usable, so it is attached once more to check
  // that its final release gives the references back too.
  p->ReleaseData();
  EXPECT_EQ(p->entry, nullptr);
  p->SetAnimationSet(entry, 1.0f, 0);
  GWRef::Release(p);
  EXPECT_EQ(entry->referenceCount, 1);
  EXPECT_EQ(a->referenceCount, 1);
  GWRef::Release(entry);
}
