// Parameter and UV animations: the evaluator each gets, the boxes for channels that
// cannot hold keys, clones that copy nothing, and a parameter driven frame by frame.
#include <gtest/gtest.h>

#include "engine/gfx/GWAnimationSetData.h"
#include "engine/gfx/GWAnimationUV.h"
#include "engine/gfx/GWParameter.h"
#include "engine/platform/GWMessageBox.h"
#include "tests/animation/AnimationFixtures.h"

using namespace GlimmerwickGfx;
using AnimationTest::MakeFloatParam;
using AnimationTest::RecordingListener;

namespace {

// Flattens the message box log to "caption|text" strings so that a whole log compares in one
// EXPECT_EQ. The log is shared and keeps growing, so each case has to clear it before the calls it
// checks.
std::vector<std::string> Boxes() {
  std::vector<std::string> out;
  for (const auto& box : GlimmerwickPlatform::GWMessageBoxLog()) out.push_back(box.caption + "|" + box.text);
  return out;
}

}  // namespace

// Each case builds a two-key clip one second long and evaluates it once at 250. Key 0 is all zeros
// and key 1 holds i + 1 in component i, so a linear evaluator gives 0.25 x (i + 1) = 0.25, 0.5,
// 0.75, and a hold evaluator gives key 0's zeros.
TEST(ParamEvaluators, ChosenByInterpolationFlagsAndValueType) {
  struct Case {
    const char* name;
    uint32_t interpolation;
    uint8_t flags;
    uint32_t valueType;
    uint32_t wantKind;
    float want[3];  // the marker (kind 14, 9, 9, 9) where no evaluator ran
  };
  // Flag 0x10 picks linear over hold, but only with interpolation 1. Interpolation 2 writes a zero
  // whose kind is GW_VALUE_FLOAT even when the value type is a vector. For "colour" the wanted
  // kind equals the marker's, so only the nines show that nothing was written.
  const Case kCases[] = {
      {"float linear", 1, 0x10, GW_VALUE_FLOAT, GW_VALUE_FLOAT, {0.25f, 0, 0}},
      {"float hold", 1, 0x00, GW_VALUE_FLOAT, GW_VALUE_FLOAT, {0.0f, 0, 0}},
      {"vector linear", 1, 0x10, GW_VALUE_VECTOR3, GW_VALUE_VECTOR3, {0.25f, 0.5f, 0.75f}},
      {"vector hold", 1, 0x00, GW_VALUE_VECTOR3, GW_VALUE_VECTOR3, {0, 0, 0}},
      {"vector zero", 2, 0x10, GW_VALUE_VECTOR3, GW_VALUE_FLOAT, {0, 0, 0}},
      {"float zero", 2, 0x00, GW_VALUE_FLOAT, GW_VALUE_FLOAT, {0, 0, 0}},
      {"colour", 1, 0x10, GW_VALUE_VECTOR4, GW_VALUE_VECTOR4, {9, 9, 9}},
      {"byte", 1, 0x10, GW_VALUE_BYTE, GW_VALUE_VECTOR4, {9, 9, 9}},
      {"integer", 1, 0x10, GW_VALUE_INT, GW_VALUE_VECTOR4, {9, 9, 9}},
      {"stored keys", 4, 0x10, GW_VALUE_FLOAT, GW_VALUE_VECTOR4, {9, 9, 9}},
      {"interpolation 3", 3, 0x10, GW_VALUE_FLOAT, GW_VALUE_VECTOR4, {9, 9, 9}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    GWAnimationParam a;
    a.valueType = c.valueType;
    a.length = 1000;
    a.SetInterpolation(c.interpolation, 0);
    a.SetChannelFlags(c.flags, 0);
    a.AllocKeys(2);
    // Interpolations 2 and 3 get no key array, so there is nothing to fill in for them.
    if (a.keys) {
      for (int k = 0; k < 2; ++k) {
        a.keys[k].time = 1000 * k;
        a.keys[k].value.kind = c.valueType;
        for (int i = 0; i < 3; ++i) a.keys[k].value.SetFloat(i, static_cast<float>(k * (i + 1)));
      }
    }
    a.LinkKeys();
    GWValueRecord marker;
    marker.kind = GW_VALUE_VECTOR4;
    for (int i = 0; i < 4; ++i) marker.SetFloat(i, 9);
    // Index 7 reaches the same output that GetTarget(0) returns: the cases without an evaluator
    // read the nines back from there.
    a.SetTarget(7, &marker);  // any index: the output
    a.Play(0, 0, 1.0f, nullptr, -1, -1);
    const GWValueRecord* out = a.Evaluate(250, nullptr);
    ASSERT_EQ(out, a.GetTarget(0));
    EXPECT_EQ(out->kind, c.wantKind);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(out->GetFloat(i), c.want[i]) << i;
    EXPECT_EQ(out->matrix, nullptr);
  }
}

// A refused AllocKeys still records the count it was asked for, so keyCount may be 3 while keys is
// null. Code that walks the keys has to test the pointer, not the count.
TEST(ParamEvaluators, AllocKeysRefusesInterpolationsThatStoreNoKeys) {
  struct Case {
    uint32_t interpolation;
    bool made;
  };
  for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{3, false}, Case{4, true}}) {
    SCOPED_TRACE(c.interpolation);
    GlimmerwickPlatform::GWClearMessageBoxLog();
    GWAnimationParam a;
    a.SetInterpolation(c.interpolation, 0);
    a.AllocKeys(3);
    EXPECT_EQ(a.keyCount, 3u);
    EXPECT_EQ(a.keys != nullptr, c.made);
    EXPECT_EQ(Boxes(),
              c.made ? std::vector<std::string>{} : std::vector<std::string>{"|cpp\\GWAnimationParam,122"});
    // Keyless, it evaluates without touching keys and keeps its output.
    a.valueType = GW_VALUE_FLOAT;
    a.LinkKeys();
    a.Play(0, 0, 1.0f, nullptr, -1, -1);
    a.Evaluate(16, nullptr);
  }
}

// The value falls from 1 to 0 over 100 ms and is sampled every 25 ms. The two frames after the end
// show that a detached parameter neither moves nor reports to the listener again.
TEST(ParamAnimation, DrivesAParameterUntilTheListenerLetsGo) {
  GWAnimationParam* a = MakeFloatParam("opacityValue", 100, {{0, 1.0f}, {100, 0.0f}});
  auto* entry = new GWAnimationSetData();
  entry->animation = a;
  GWParameter opacity("opacity", GW_VALUE_FLOAT);
  opacity.SetAnimationSet(entry, 1.0f, 0);
  RecordingListener listener;
  listener.animationEndAnswer = GW_ANIMATION_ANSWER_DETACH;
  a->Play(0, 0, 1.0f, &listener, -1, -1);
  std::vector<float> seen;
  for (uint32_t t = 25; t <= 150; t += 25) {
    opacity.ApplyAnimation(t, false);
    seen.push_back(opacity.GetFloat());
  }
  // The end passes at 100: the listener's 2 detaches the parameter before the value of
  // that frame is taken, so it keeps the last one it got.
  EXPECT_EQ(seen, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.25f, 0.25f, 0.25f}));
  EXPECT_EQ(opacity.entry, nullptr);
  EXPECT_EQ(listener.animationEvents, (std::vector<uint32_t>{2, 1, 1, 3}));
  // One reference to the animation is left after the detach. The test gives up only the entry and
  // does not release the animation itself.
  EXPECT_EQ(a->referenceCount, 1);
  GWRef::Release(entry);
}

// The output at 50 is 0.5. With the keys gone, evaluating at 80 must return that same 0.5 and not
// 0.8, so the result stays readable after ReleaseData.
TEST(ParamAnimation, ReleaseDataKeepsTheLastOutput) {
  GWAnimationParam* a = MakeFloatParam("x", 100, {{0, 0.0f}, {100, 1.0f}});
  a->Play(0, 0, 1.0f, nullptr, -1, -1);
  a->Evaluate(50, nullptr);
  a->ReleaseData();
  EXPECT_EQ(a->keys, nullptr);
  EXPECT_FLOAT_EQ(a->Evaluate(80, nullptr)->GetFloat(0), 0.5f);
  GWRef::Release(a);
}

// GetChannelCount answers 3 although channel 3 exists and GetTargetCount answers 4. A loop up to
// the channel count therefore misses channel 3, whose flags live in byteChannelFlags.
TEST(UVAnimation, TheFourthChannelHasOperationsOfItsOwn) {
  GWAnimationUV a;
  EXPECT_EQ(a.typeId, GW_TYPE_ANIMATION_UV);
  EXPECT_EQ(a.GetChannelCount(), 3u);
  a.SetInterpolation(4, 3);
  a.SetInterpolation(1, 0);
  a.SetChannelFlags(0x30, 3);
  // 0x30 without 0x10 leaves 0x20. Channel 2 then gets the very bit cleared here, which shows that
  // the two channels' flags do not mix.
  a.ClearChannelFlags(0x10, 3);
  a.SetChannelFlags(0x10, 2);
  EXPECT_EQ(a.GetInterpolation(3), 4u);
  EXPECT_EQ(a.GetInterpolation(0), 1u);
  EXPECT_EQ(a.channelInterpolation[0], 1u);
  EXPECT_EQ(a.GetChannelFlags(3), 0x20);
  EXPECT_EQ(a.GetChannelFlags(2), 0x10);
  EXPECT_EQ(a.byteChannelFlags, 0x20);
  EXPECT_EQ(a.GetTargetCount(), 4u);
  EXPECT_EQ(a.Evaluate(16, nullptr), nullptr);
}

// Two settings decide the outcome: channel 3's interpolation says whether byte keys can be stored,
// and channel 0's says whether several keys get an evaluator. A single key needs no such
// permission and is used as a constant.
TEST(UVAnimation, ByteEvaluatorFollowsChannelZerosInterpolation) {
  struct Case {
    const char* name;
    uint32_t channel0;
    uint32_t channel3;
    uint32_t keys;
    int want;  // the byte at 150 ms, -1 for no evaluator
    bool box;
  };
  // The low bytes of the keys are 7, 8 and 9 at 0, 100 and 200 ms, so holding at 150 gives 8.
  // Having no keys is not an error and raises no box; a channel 3 interpolation of 0 or 2 does.
  const Case kCases[] = {
      {"hold", 1, 1, 3, 8, false},
      {"hold, stored keys", 1, 4, 3, 8, false},
      {"channel 0 not keyed", 0, 1, 3, -1, false},
      {"one key is constant", 0, 1, 1, 7, false},
      {"no keys", 1, 1, 0, -1, false},
      {"channel 3 cannot hold keys", 1, 0, 3, -1, true},
      {"channel 3 interpolation 2", 1, 2, 3, -1, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    GlimmerwickPlatform::GWClearMessageBoxLog();
    GWAnimationUV a;
    a.SetInterpolation(c.channel0, 0);
    a.SetInterpolation(c.channel3, 3);
    // The channel comes first here and the key count second, while SetInterpolation and
    // SetChannelFlags take the channel last.
    a.AllocKeys(3, c.keys);
    EXPECT_EQ(a.byteKeyCount, c.keys);
    // byteKeyCount is set even when the keys were refused, so the loop needs the pointer test as
    // well.
    for (uint32_t i = 0; a.byteKeys && i < c.keys; ++i) {
      a.byteKeys[i].time = 100 * i;
      a.byteKeys[i].value.kind = GW_VALUE_BYTE;
      a.byteKeys[i].value.words[0] = 0x107 + i;  // the low byte counts
    }
    a.LinkKeys();
    EXPECT_EQ(Boxes(),
              c.box ? std::vector<std::string>{"|cpp\\GWAnimationUV,132"} : std::vector<std::string>{});
    if (a.byteKeys && c.keys > 1) {
      EXPECT_EQ(a.byteKeys[0].next, &a.byteKeys[1]);
    }
    // EvaluateByte takes no time argument and reads the position, which is set by hand because the
    // clip is never played.
    a.position = 150;
    // 0xEE matches no key, so finding it afterwards proves that a false answer leaves the caller's
    // byte alone.
    uint8_t byte = 0xEE;
    EXPECT_EQ(a.EvaluateByte(byte), c.want >= 0);
    EXPECT_EQ(byte, c.want >= 0 ? c.want : 0xEE);
  }
}

// The sources are given names, keys and lengths so that there is something to copy, yet the
// targets stay as they were constructed. Whoever clones these animations cannot count on the clone
// having keys.
TEST(UVAndParamCopies, CopyNothing) {
  GWAnimationParam* param = MakeFloatParam("opacityValue", 100, {{0, 1.0f}});
  param->name = "fade";
  GWAnimationParam paramCopy;
  paramCopy.CopyFrom(param, nullptr, nullptr);
  EXPECT_EQ(paramCopy.keys, nullptr);
  EXPECT_EQ(paramCopy.keyCount, 0u);
  EXPECT_STREQ(paramCopy.targetName, "");
  EXPECT_EQ(paramCopy.name, "");
  EXPECT_EQ(paramCopy.length, 0u);

  GWAnimationUV uv;
  uv.SetInterpolation(1, 0);
  uv.AllocKeys(0, 2);
  uv.length = 300;
  GWAnimationUV uvCopy;
  uvCopy.CopyFrom(&uv, nullptr, nullptr);
  EXPECT_EQ(uvCopy.TranslationKeys(), nullptr);
  EXPECT_EQ(uvCopy.length, 0u);
  GWRef::Release(param);
}
