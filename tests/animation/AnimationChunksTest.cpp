// The animation chunks against hand-built bytes: the entries of a set (4010) and the keys
// of UV (4011), TRS (4012) and parameter (4013) animations, each applied only to its own
// kind, and damaged payloads that must change nothing. Also the loader's rows for the
// animation kinds, and the chunk writer's layouts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/framework/GWFile.h"
#include "engine/gfx/AssetChunkHandlers.h"
#include "engine/gfx/AssetChunkWriter.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWAnimationParam.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWAnimationSetData.h"
#include "engine/gfx/GWAnimationTRS.h"
#include "engine/gfx/GWAnimationUV.h"
#include "engine/platform/GWMessageBox.h"
#include "tests/assets/AssetBytes.h"
#include "tests/support/AssetLoad.h"

using namespace GlimmerwickGfx;
using AssetTest::Bytes;

namespace {

// Feeds hand-built chunk payloads through the asset loader and checks both the parse statistics
// and the animation objects that result. Bytes builds a payload, FileWith wraps it as a file with
// one object, Load parses that into a loader owned by the test, and Target fetches the object by
// its fixed name. Tests that look at message boxes clear the shared log before loading, since it
// does not belong to a loader. The writer test runs the other way, comparing AssetChunkWriter
// output byte for byte with payloads built by hand.
const float kHalf = std::sqrt(0.5f);

constexpr auto& Load = TestSupport::LoadAssetBytes;

// A file: the header, an object of the type, and one record with the payload as given.
std::vector<uint8_t> FileWith(uint32_t type, float chunk, const Bytes& payload, uint32_t statedSize) {
  // The object goes first so that the record has something to apply to, under the name that Target
  // looks up.
  AssetChunkWriter w;
  w.WriteHeader();
  w.WriteObject(type, 100, 0, "target", "NoName");
  w.WriteRawRecord(chunk, 1.0f, statedSize, payload.v);
  return w.Bytes();
}

// States the payload's true size, so a payload cut short still sits in a well-formed record and
// the chunk's own reader has to notice the missing bytes.
std::vector<uint8_t> FileWith(uint32_t type, float chunk, const Bytes& payload) {
  return FileWith(type, chunk, payload, static_cast<uint32_t>(payload.size()));
}

template <typename T>
T* Target(AssetLoaderClass& loader, uint32_t type) {
  return dynamic_cast<T*>(loader.FindAsset(type, "target"));
}

// A rotation block's key: time, then x, y, z, w.
Bytes& QuatKey(Bytes& b, uint32_t time, float x, float y, float z, float w) {
  // Writes w with the sign it is given; the TRS reader flips that sign and the UV reader keeps it.
  return b.U32(time).F32(x).F32(y).F32(z).F32(w);
}

std::vector<std::string> Boxes() {
  std::vector<std::string> out;
  for (const auto& box : GlimmerwickPlatform::GWMessageBoxLog()) out.push_back(box.caption + "|" + box.text);
  return out;
}

}  // namespace

// The payload is the length, then the translation, rotation and scale blocks, each a count, an
// interpolation and a flags word followed by its keys. Nothing marks where a block starts, so one
// read at the wrong size shifts all that follow.
TEST(AnimationChunks, TRSKeysNarrowTimesNegateWAndSkipBlocksWithoutKeys) {
  Bytes p;
  p.U32(500);
  // Translation: three keys at interpolation 0, so no key data: the next word is the
  // rotation block's count. The flags word counts by its low 8 bits.
  p.U32(3).U32(0).U32(0x110);
  p.U32(2).U32(1).U32(0x10);
  QuatKey(p, 0, 0, 0, kHalf, kHalf);
  // The time is past 65535 on purpose: it must come back as 70000 - 65536 = 4464, here and in the
  // scale key below.
  QuatKey(p, 70000, 0, 0, 0, 1);
  p.U32(1).U32(1).U32(0).U32(70000).F32(2).F32(3).F32(4);
  AssetLoaderClass loader;
  const AssetParseStats stats = Load(loader, FileWith(GW_TYPE_ANIMATION_TRS, kChunkAnimationTRS, p));
  EXPECT_EQ(stats.applied, stats.records);
  auto* a = Target<GWAnimationTRS>(loader, GW_TYPE_ANIMATION_TRS);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetLength(), 500u);
  // The count is kept although no key array was made, so a count above zero does not by itself
  // mean that there are keys to read.
  EXPECT_EQ(a->keyCounts[0], 3u);
  EXPECT_EQ(a->TranslationKeys(), nullptr);
  EXPECT_EQ(a->GetChannelFlags(0), 0x10);
  EXPECT_EQ(a->GetInterpolation(1), 1u);
  const GWKeyframe_QuatLinear* r = a->RotationKeys();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r[0].time, 0u);
  EXPECT_FLOAT_EQ(r[0].value.z, kHalf);
  // Only w changes sign, which turns the rotation into its inverse: a quarter turn about z becomes
  // one the other way.
  EXPECT_FLOAT_EQ(r[0].value.w, -kHalf);
  EXPECT_EQ(r[1].time, 4464u);  // 70000 in 16 bits
  EXPECT_FLOAT_EQ(r[1].value.w, -1.0f);
  EXPECT_EQ(r[0].next, &r[1]);
  EXPECT_EQ(a->ScaleKeys()[0].time, 4464u);
  EXPECT_FLOAT_EQ(a->ScaleKeys()[0].value.y, 3.0f);
  // A channel of interpolation 0 gets no evaluator, whatever its count says.
  EXPECT_EQ(a->evaluators[0][0], nullptr);
  EXPECT_NE(a->evaluators[1][0], nullptr);
  EXPECT_NE(a->evaluators[2][0], nullptr);
}

TEST(AnimationChunks, KeysWithoutDataAreBoundByTheBytesOfTheirChunk) {
  // Blocks of interpolation 4 carry no key data but make their keys: a chunk may ask for
  // no more keys than it has bytes, in either kind that has such blocks.
  struct Case {
    uint32_t type;
    float chunk;
    uint32_t count;
    bool applies;
  };
  const Case kCases[] = {
      {GW_TYPE_ANIMATION_TRS, kChunkAnimationTRS, 3, true},
      {GW_TYPE_ANIMATION_TRS, kChunkAnimationTRS, 40, true},  // the payload's own size
      {GW_TYPE_ANIMATION_TRS, kChunkAnimationTRS, 41, false},
      {GW_TYPE_ANIMATION_TRS, kChunkAnimationTRS, 65536, false},
      {GW_TYPE_ANIMATION_UV, kChunkAnimationUV, 65536, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.type) + " count " + std::to_string(c.count));
    Bytes p;
    // Ten words make 40 bytes: the length, one block with the count under test and two empty
    // blocks. So 40 keys are accepted and 41 refused.
    p.U32(100).U32(c.count).U32(4).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0);
    // A UV payload also needs the header of channel 3, or it would be refused for being short and
    // not for its count. These three words bring it to 52 bytes, still far below 65536.
    if (c.type == GW_TYPE_ANIMATION_UV) p.U32(0).U32(1).U32(0);
    AssetLoaderClass loader;
    const AssetParseStats stats = Load(loader, FileWith(c.type, c.chunk, p));
    // The cast must succeed in the UV case too: a UV animation is also a GWAnimationTRS, so this
    // cast cannot tell the two kinds apart.
    auto* a = dynamic_cast<GWAnimationTRS*>(loader.FindAsset(c.type, "target"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(stats.damaged, c.applies ? 0u : 1u);
    EXPECT_EQ(a->keyCounts[0], c.applies ? c.count : 0u);
    EXPECT_EQ(a->TranslationKeys() != nullptr, c.applies);
  }
}

// Two things differ from the TRS chunk: rotation keys keep the sign of w and their full 32-bit
// times, and a fourth block holds keys that each state their own value kind.
TEST(AnimationChunks, UVKeysKeepRotationsAsWrittenAndReadTypedByteKeys) {
  Bytes p;
  p.U32(300);
  p.U32(1).U32(1).U32(0x10).U32(70000).F32(1).F32(2).F32(3);
  p.U32(1).U32(1).U32(0x10);
  QuatKey(p, 70000, 0, 0, kHalf, kHalf);
  p.U32(0).U32(0).U32(0);
  // Channel 3: a byte key takes 4 + 4 + 1 bytes, so the float key starts at once after it.
  p.U32(3).U32(1).U32(0x04);
  p.U32(10).U32(GW_VALUE_BYTE).U8(7);
  // Narrowed to 4464, this time ends up later than the next key's 30. The keys are still expected
  // in file order, not sorted.
  p.U32(70000).U32(GW_VALUE_FLOAT).F32(2.5f);
  p.U32(30).U32(GW_VALUE_VECTOR3).F32(1).F32(2).F32(3);
  AssetLoaderClass loader;
  const AssetParseStats stats = Load(loader, FileWith(GW_TYPE_ANIMATION_UV, kChunkAnimationUV, p));
  EXPECT_EQ(stats.applied, stats.records);
  auto* a = Target<GWAnimationUV>(loader, GW_TYPE_ANIMATION_UV);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->TranslationKeys()[0].time, 4464u);
  EXPECT_EQ(a->RotationKeys()[0].time, 70000u);  // rotation times whole in this chunk
  EXPECT_FLOAT_EQ(a->RotationKeys()[0].value.w, kHalf);
  EXPECT_EQ(a->GetChannelFlags(3), 0x04);
  ASSERT_EQ(a->byteKeyCount, 3u);
  const GWKeyframe_ParamLinear* k = a->byteKeys.get();
  EXPECT_EQ(k[0].value.kind, GW_VALUE_BYTE);
  EXPECT_EQ(k[0].value.words[0], 7u);
  EXPECT_EQ(k[1].time, 4464u);
  EXPECT_EQ(k[1].value.kind, GW_VALUE_FLOAT);
  EXPECT_FLOAT_EQ(k[1].value.GetFloat(0), 2.5f);
  EXPECT_FLOAT_EQ(k[2].value.GetFloat(2), 3.0f);
  EXPECT_EQ(k[0].next, &k[1]);
  uint8_t byte = 0;
  // The position is set by hand, so no Play is needed. 20 lies past the first key's time of 10 and
  // before the second's 4464, so the first key's byte, 7, is the answer.
  a->position = 20;
  EXPECT_TRUE(a->EvaluateByte(byte));
  EXPECT_EQ(byte, 7);
}

// In channel 3 the keys follow the header even at interpolation 0, unlike in the three blocks
// before it. They differ in size, 4 + 4 + 1 = 9 bytes for the byte key and 4 + 4 + 16 = 24 for the
// vector. The reader keeps their count, makes no array and reports one box.
TEST(AnimationChunks, UVKeysOfAChannelWithoutKeysAreReadPast) {
  GlimmerwickPlatform::GWClearMessageBoxLog();
  Bytes p;
  p.U32(300).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0);
  p.U32(2).U32(0).U32(0);
  p.U32(10).U32(GW_VALUE_BYTE).U8(7);
  p.U32(20).U32(GW_VALUE_VECTOR4).F32(1).F32(2).F32(3).F32(4);
  AssetLoaderClass loader;
  std::vector<uint8_t> file = FileWith(GW_TYPE_ANIMATION_UV, kChunkAnimationUV, p);
  // This writer gets no header because its bytes are appended as further records of the same file.
  // Finding its object shows that reading went on at the right place after the dropped keys.
  AssetChunkWriter after;
  after.WriteObject(GW_TYPE_DUMMY, 101, 0, "after", "NoName");
  file.insert(file.end(), after.Bytes().begin(), after.Bytes().end());
  const AssetParseStats stats = Load(loader, file);
  EXPECT_EQ(stats.applied, stats.records);
  auto* a = Target<GWAnimationUV>(loader, GW_TYPE_ANIMATION_UV);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->byteKeyCount, 2u);
  EXPECT_EQ(a->byteKeys, nullptr);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"|cpp\\GWAnimationUV,132"});
  EXPECT_NE(loader.FindAsset(GW_TYPE_DUMMY, "after"), nullptr);
}

// Parameter keys carry no kind of their own: the one value type in the header sets the size of
// each key, and the loaded keys must still be stamped with it.
TEST(AnimationChunks, ParamKeysTakeTheAnimationsValueType) {
  struct Case {
    const char* name;
    uint32_t interpolation;
    uint32_t valueType;
    Bytes keys;  // two keys at 0 and 1000
    // True when the keys are dropped: one box is reported and the array stays null, though the
    // count is still stored.
    bool box;
    float wantAt250;  // the output's word 0 as a float, for float animations
  };
  // Interpolation 4 does carry key data here, unlike in TRS blocks, so the colour keys are written
  // out in full. The float case falls from 1 to 0 over 1000, which gives 1 - 250 / 1000 = 0.75 at
  // 250.
  const Case kCases[] = {
      {"float", 1, GW_VALUE_FLOAT, Bytes().U32(0).F32(1).U32(1000).F32(0), false, 0.75f},
      {"bytes, one byte each", 1, GW_VALUE_BYTE, Bytes().U32(0).U8(9).U32(1000).U8(200), false, 0},
      {"colour", 4, GW_VALUE_VECTOR4,
       Bytes().U32(0).F32(1).F32(1).F32(1).F32(1).U32(1000).F32(0).F32(0).F32(0).F32(0), false, 0},
      {"keys read past", 0, GW_VALUE_VECTOR3,
       Bytes().U32(0).F32(1).F32(2).F32(3).U32(1000).F32(1).F32(2).F32(3), true, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    GlimmerwickPlatform::GWClearMessageBoxLog();
    Bytes p;
    p.U32(1000).U32(2).U32(c.interpolation).U32(0x10).U32(c.valueType).Str("opacityValue").Append(c.keys);
    AssetLoaderClass loader;
    std::vector<uint8_t> file = FileWith(GW_TYPE_ANIMATION_PARAM, kChunkAnimationParam, p);
    AssetChunkWriter after;
    after.WriteObject(GW_TYPE_DUMMY, 101, 0, "after", "NoName");
    file.insert(file.end(), after.Bytes().begin(), after.Bytes().end());
    const AssetParseStats stats = Load(loader, file);
    EXPECT_EQ(stats.applied, stats.records);
    EXPECT_NE(loader.FindAsset(GW_TYPE_DUMMY, "after"), nullptr);
    auto* a = Target<GWAnimationParam>(loader, GW_TYPE_ANIMATION_PARAM);
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->targetName, "opacityValue");
    EXPECT_EQ(a->valueType, c.valueType);
    EXPECT_EQ(a->keyCount, 2u);
    EXPECT_EQ(a->GetLength(), 1000u);
    EXPECT_EQ(a->keys == nullptr, c.box);
    EXPECT_EQ(Boxes(),
              c.box ? std::vector<std::string>{"|cpp\\GWAnimationParam,122"} : std::vector<std::string>{});
    if (a->keys) {
      EXPECT_EQ(a->keys[1].time, 1000u);
      EXPECT_EQ(a->keys[1].value.kind, c.valueType);
      EXPECT_EQ(a->keys[0].next, &a->keys[1]);
    }
    if (c.valueType == GW_VALUE_BYTE) {
      // A byte key takes 4 + 1 = 5 bytes, so reading 200 here needs the second key to start at
      // offset 5, without padding.
      EXPECT_EQ(a->keys[1].value.words[0], 200u);
    }
    if (c.valueType == GW_VALUE_FLOAT) {
      a->Play(0, 0, 1.0f, nullptr, -1, -1);
      EXPECT_FLOAT_EQ(a->Evaluate(250, nullptr)->GetFloat(0), c.wantAt250);
    }
  }
}

TEST(AnimationChunks, ParamTargetNamesStayTerminated) {
  const std::string longName(60, 'o');
  Bytes p;
  p.U32(1000).U32(0).U32(1).U32(0x10).U32(GW_VALUE_FLOAT).Str(longName);
  AssetLoaderClass loader;
  Load(loader, FileWith(GW_TYPE_ANIMATION_PARAM, kChunkAnimationParam, p));
  auto* a = Target<GWAnimationParam>(loader, GW_TYPE_ANIMATION_PARAM);
  ASSERT_NE(a, nullptr);
  // Building the string stops at the first terminator, so this fails if the name is cut at another
  // length or left without one.
  EXPECT_EQ(std::string(a->targetName), longName.substr(0, 47));
  EXPECT_EQ(a->keyCount, 0u);
}

// Each entry is a string, an animation id, the target's name and the target's type id. Four are
// written and two must survive.
TEST(AnimationChunks, SetEntriesNameAnimationsByIdAndSkipUnknownOnes) {
  AssetChunkWriter w;
  w.WriteHeader();
  w.WriteObject(GW_TYPE_ANIMATION_TRS, 0x51000, 0, "arm_motion", "NoName");
  w.WriteObject(GW_TYPE_ANIMATION_PARAM, 0x51001, 0, "fade", "NoName");
  w.WriteObject(GW_TYPE_DUMMY, 0x51002, 0, "arm", "NoName");
  w.WriteObject(GW_TYPE_ANIMATION_SET, 0x51003, 0, "clip", "NoName");
  Bytes p;
  p.U32(4);
  p.Str("ignored").U32(999).Str("ghost").U32(GW_TYPE_DUMMY);  // no such id: skipped whole
  p.Str("").U32(0x51000).Str("arm").U32(GW_TYPE_DUMMY);
  // This id does exist but belongs to a dummy, so the entry is dropped like the one with the
  // unknown id.
  p.Str("").U32(0x51002).Str("not an animation").U32(GW_TYPE_DUMMY);
  p.Str("").U32(0x51001).Str("arm_mat").U32(GW_TYPE_FIXED_MATERIAL);
  w.WriteRawRecord(kChunkAnimationSet, 1.0f, static_cast<uint32_t>(p.size()), p.v);
  AssetLoaderClass loader;
  const AssetParseStats stats = Load(loader, w.Bytes());
  // Dropped entries are not damage: the record still counts as applied.
  EXPECT_EQ(stats.applied, stats.records);
  auto* set = dynamic_cast<GWAnimationSet*>(loader.FindAsset(GW_TYPE_ANIMATION_SET, "clip"));
  ASSERT_NE(set, nullptr);
  // The kept entries close up, so the fourth one written becomes entry 1.
  ASSERT_EQ(set->GetEntryCount(), 2u);
  EXPECT_STREQ(set->GetEntry(0)->name, "arm");
  EXPECT_EQ(set->GetEntry(0)->targetTypeId, GW_TYPE_DUMMY);
  EXPECT_EQ(set->GetEntry(0)->animation, loader.FindAsset(GW_TYPE_ANIMATION_TRS, "arm_motion"));
  EXPECT_STREQ(set->GetEntry(1)->name, "arm_mat");
  EXPECT_EQ(set->GetEntry(1)->targetTypeId, GW_TYPE_FIXED_MATERIAL);
  EXPECT_EQ(set->GetEntry(1)->animation->backLink, set);
}

// Each payload is valid for its own chunk, so a refusal comes from the kind of the target and not
// from the bytes.
TEST(AnimationChunks, EachAppliesOnlyToItsOwnKind) {
  Bytes trs, uv, param, entries;
  trs.U32(100).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0);
  uv.Append(trs).U32(0).U32(1).U32(0);
  param.U32(100).U32(0).U32(1).U32(0).U32(GW_VALUE_FLOAT).Str("x");
  entries.U32(0);
  struct Case {
    const char* name;
    uint32_t type;
    float chunk;
    const Bytes* payload;
  };
  const Case kCases[] = {
      {"a set chunk on an animation", GW_TYPE_ANIMATION_TRS, kChunkAnimationSet, &entries},
      {"a set chunk on a dummy", GW_TYPE_DUMMY, kChunkAnimationSet, &entries},
      {"TRS keys on a UV animation", GW_TYPE_ANIMATION_UV, kChunkAnimationTRS, &trs},
      {"TRS keys on a dummy", GW_TYPE_DUMMY, kChunkAnimationTRS, &trs},
      {"UV keys on a TRS animation", GW_TYPE_ANIMATION_TRS, kChunkAnimationUV, &uv},
      {"parameter keys on a TRS animation", GW_TYPE_ANIMATION_TRS, kChunkAnimationParam, &param},
      {"parameter keys on a set", GW_TYPE_ANIMATION_SET, kChunkAnimationParam, &param},
      {"TRS keys on a material", GW_TYPE_FIXED_MATERIAL, kChunkAnimationTRS, &trs},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    AssetLoaderClass loader;
    const AssetParseStats stats = Load(loader, FileWith(c.type, c.chunk, *c.payload));
    // Passed over is not the same as damaged. A UV animation refuses TRS keys although it is also
    // a GWAnimationTRS, so a reader that relied on that cast alone would fail here.
    EXPECT_EQ(stats.skipped, 1u);
    EXPECT_EQ(stats.damaged, 0u);
    if (auto* a = dynamic_cast<GWAnimation*>(loader.FindAsset(c.type, "target"))) {
      // The TRS, UV and parameter payloads state a length of 100, so a chunk applied by mistake
      // would show here. Targets that are not animations have no length to check.
      EXPECT_EQ(a->GetLength(), 0u);
    }
  }
  // Without a current object they are passed over too.
  AssetChunkWriter w;
  w.WriteHeader();
  w.WriteRawRecord(kChunkAnimationTRS, 1.0f, static_cast<uint32_t>(trs.size()), trs.v);
  AssetLoaderClass loader;
  EXPECT_EQ(Load(loader, w.Bytes()).skipped, 1u);
}

// Builds one complete payload per kind and loads every shorter prefix of it, then payloads whose
// counts are too large. To pass, a reader has to get through the whole payload before it stores
// anything in the object.
TEST(AnimationChunks, DamagedPayloadsChangeNothing) {
  Bytes trs;
  trs.U32(400).U32(2).U32(1).U32(0x10).U32(0).F32(0).F32(0).F32(0).U32(400).F32(4).F32(0).F32(0);
  trs.U32(1).U32(1).U32(0x10);
  QuatKey(trs, 0, 0, 0, 0, 1);
  trs.U32(0).U32(0).U32(0);
  Bytes uv;
  uv.Append(trs).U32(2).U32(1).U32(0).U32(0).U32(GW_VALUE_BYTE).U8(1).U32(10).U32(GW_VALUE_VECTOR4);
  uv.F32(1).F32(2).F32(3).F32(4);
  Bytes param;
  param.U32(1000).U32(2).U32(1).U32(0x10).U32(GW_VALUE_VECTOR3).Str("diffuseColour");
  param.U32(0).F32(1).F32(1).F32(1).U32(1000).F32(0).F32(0).F32(0);
  Bytes entries;
  // Ids 7 and 8 match no object in the file, so the whole payload reads as undamaged while its
  // entries are dropped.
  entries.U32(2).Str("").U32(7).Str("arm").U32(GW_TYPE_DUMMY).Str("").U32(8).Str("leg").U32(GW_TYPE_BONE);
  struct Case {
    const char* name;
    uint32_t type;
    float chunk;
    Bytes payload;
  };
  const std::vector<Case> kWhole = {
      {"TRS", GW_TYPE_ANIMATION_TRS, kChunkAnimationTRS, trs},
      {"UV", GW_TYPE_ANIMATION_UV, kChunkAnimationUV, uv},
      {"parameter", GW_TYPE_ANIMATION_PARAM, kChunkAnimationParam, param},
      {"set", GW_TYPE_ANIMATION_SET, kChunkAnimationSet, entries},
  };
  // Counts far past the bytes there are, which must be refused before anything is made.
  const std::vector<Case> kCounts = {
      {"set count", GW_TYPE_ANIMATION_SET, kChunkAnimationSet, Bytes().U32(0xFFFFFFFFu).Str("").U32(7)},
      {"TRS keys", GW_TYPE_ANIMATION_TRS, kChunkAnimationTRS,
       Bytes().U32(100).U32(0xFFFFFFFFu).U32(1).U32(0).U32(0).F32(0).F32(0).F32(0)},
      {"keys without data", GW_TYPE_ANIMATION_TRS, kChunkAnimationTRS,
       Bytes().U32(100).U32(0).U32(0).U32(0).U32(0x7FFFFFFFu).U32(4).U32(0).U32(0).U32(0).U32(0)},
      {"UV byte keys", GW_TYPE_ANIMATION_UV, kChunkAnimationUV,
       Bytes()
           .U32(100)
           .U32(0)
           .U32(0)
           .U32(0)
           .U32(0)
           .U32(0)
           .U32(0)
           .U32(0)
           .U32(0)
           .U32(0)
           .U32(0x20000000u)
           .U32(1)
           .U32(0)},
      {"parameter keys", GW_TYPE_ANIMATION_PARAM, kChunkAnimationParam,
       Bytes().U32(100).U32(0x40000000u).U32(1).U32(0).U32(GW_VALUE_INT).Str("x").U32(0).U32(0)},
  };
  auto check = [](const char* name, uint32_t type, float chunk, const Bytes& payload, uint32_t cut) {
    SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(cut));
    Bytes part;
    part.v.assign(payload.v.begin(), payload.v.begin() + cut);
    AssetLoaderClass loader;
    GlimmerwickPlatform::GWClearMessageBoxLog();
    const AssetParseStats stats = Load(loader, FileWith(type, chunk, part));
    EXPECT_EQ(stats.damaged, 1u);
    // Damage shows in the statistics alone; a box is reported for whole payloads whose keys are
    // dropped.
    EXPECT_TRUE(GlimmerwickPlatform::GWMessageBoxLog().empty());
    GWRef* object = loader.FindAsset(type, "target");
    // UV animations enter this branch as well as the next, so their three inherited channels are
    // checked along with the byte keys.
    if (auto* a = dynamic_cast<GWAnimationTRS*>(object)) {
      EXPECT_EQ(a->GetLength(), 0u);
      for (uint32_t n : a->keyCounts) EXPECT_EQ(n, 0u);
    }
    if (auto* a = dynamic_cast<GWAnimationUV*>(object)) {
      EXPECT_EQ(a->byteKeyCount, 0u);
    }
    if (auto* a = dynamic_cast<GWAnimationParam*>(object)) {
      EXPECT_EQ(a->keyCount, 0u);
      // The name comes before the keys in the payload, so it must be held back until the keys have
      // been read.
      EXPECT_STREQ(a->targetName, "");
    }
    if (auto* s = dynamic_cast<GWAnimationSet*>(object)) {
      EXPECT_EQ(s->GetEntryCount(), 0u);
    }
  };
  for (const Case& c : kWhole) {
    // Runs from an empty payload to one byte short, so each boundary between two fields is cut
    // once.
    for (uint32_t cut = 0; cut < c.payload.size(); ++cut) check(c.name, c.type, c.chunk, c.payload, cut);
    // The whole payload applies.
    AssetLoaderClass loader;
    EXPECT_EQ(Load(loader, FileWith(c.type, c.chunk, c.payload)).damaged, 0u) << c.name;
  }
  // Two of these counts come to zero bytes if the size is worked out in 32 bits: 0x20000000 UV
  // keys times 8 bytes of time and kind is 2^32, and 0x40000000 parameter keys times 8 bytes of
  // time and value is 2^33. The check must hold for the true product.
  for (const Case& c : kCounts)
    check(c.name, c.type, c.chunk, c.payload, static_cast<uint32_t>(c.payload.size()));
}

TEST(AnimationKinds, TheLoaderMakesAnimationsAndSetsInTheirOwnLists) {
  AssetLoaderClass loader;
  struct Case {
    uint32_t type;
    const char* name;
  };
  for (const Case& c : {Case{GW_TYPE_ANIMATION_UV, "scroll"}, Case{GW_TYPE_ANIMATION_TRS, "walk_fast"},
                        Case{GW_TYPE_ANIMATION_PARAM, "fade"}, Case{GW_TYPE_ANIMATION_SET, "walk"}}) {
    GWRef* made = loader.CreateAsset(c.name, c.type, false, nullptr);
    ASSERT_NE(made, nullptr) << c.type;
    EXPECT_EQ(made->typeId, c.type);
    EXPECT_EQ(loader.GetCount(c.type), 1u);
    EXPECT_EQ(made->owner, &loader);
  }
  EXPECT_NE(dynamic_cast<GWAnimationUV*>(loader.FindAsset(GW_TYPE_ANIMATION_UV, "scroll")), nullptr);
  EXPECT_NE(dynamic_cast<GWAnimationSet*>(loader.FindAsset(GW_TYPE_ANIMATION_SET, "walk")), nullptr);
  // Any keyframe animation: exact names over lists 19 to 21 only.
  EXPECT_EQ(loader.FindAsset(GW_TYPE_ANY_KEYFRAME_ANIMATION, "walk"), nullptr);
  EXPECT_EQ(loader.FindAsset(GW_TYPE_ANY_KEYFRAME_ANIMATION, "fade"),
            loader.FindAsset(GW_TYPE_ANIMATION_PARAM, "fade"));
  // No TRS animation is named exactly "walk", so this lookup settles for "walk_fast", while the
  // combined lookup above gives null for the same name.
  EXPECT_EQ(loader.FindAsset(GW_TYPE_ANIMATION_TRS, "walk"),
            loader.FindAsset(GW_TYPE_ANY_KEYFRAME_ANIMATION, "walk_fast"));
}

// The same four channels go to the TRS and the UV writer, so the expected outputs differ just
// where the formats do: the sign of w and the fourth channel.
TEST(AnimationWriter, WritesTheLayoutsTheReadersTake) {
  AssetChannelPayload trs[4];
  trs[0].count = 1;
  trs[0].interpolation = 1;
  trs[0].flags = 0x10;
  trs[0].keys = {FloatKey(5, {1, 2, 3})};
  trs[1].count = 1;
  trs[1].interpolation = 1;
  trs[1].keys = {FloatKey(6, {0, 0, kHalf, kHalf})};
  trs[2].count = 3;  // interpolation 0: the header alone
  trs[3].count = 2;
  trs[3].interpolation = 1;
  trs[3].keys = {FloatKey(7, {}, GW_VALUE_BYTE), FloatKey(8, {2.5f}, GW_VALUE_FLOAT)};
  // FloatKey takes its values as floats, so the byte's value is put in afterwards as a raw word.
  trs[3].keys[0].words[0] = 9;

  Bytes blocks;
  // The part both chunks share: the length, the translation block and the rotation header,
  // stopping short of the rotation key because its w differs.
  blocks.U32(50).U32(1).U32(1).U32(0x10).U32(5).F32(1).F32(2).F32(3).U32(1).U32(1).U32(0);
  Bytes tail;
  tail.U32(3).U32(0).U32(0);

  AssetChunkWriter w;
  w.WriteTRSAnimation(50, trs);
  Bytes wantTRS;
  wantTRS.Append(blocks);
  // The writer negates w and the reader negates it again, so kHalf is stored as -kHalf and loads
  // as kHalf. Changing one side alone would invert the loaded rotations.
  QuatKey(wantTRS, 6, 0, 0, kHalf, -kHalf).Append(tail);
  EXPECT_EQ(w.Bytes(), Bytes().Chunk(kChunkAnimationTRS, wantTRS).v);

  AssetChunkWriter u;
  u.WriteUVAnimation(50, trs);
  Bytes wantUV;
  wantUV.Append(blocks);
  QuatKey(wantUV, 6, 0, 0, kHalf, kHalf).Append(tail);
  // Channel 3 appears only in this chunk, and each of its keys writes its kind ahead of its value.
  wantUV.U32(2).U32(1).U32(0).U32(7).U32(GW_VALUE_BYTE).U8(9).U32(8).U32(GW_VALUE_FLOAT).F32(2.5f);
  EXPECT_EQ(u.Bytes(), Bytes().Chunk(kChunkAnimationUV, wantUV).v);

  AssetChannelPayload channel;
  channel.count = 2;
  channel.interpolation = 1;
  channel.flags = 0x10;
  channel.keys = {FloatKey(0, {1}), FloatKey(1000, {0})};
  AssetChunkWriter p;
  p.WriteParamAnimation(1000, channel, GW_VALUE_FLOAT, "opacityValue");
  Bytes wantParam;
  wantParam.U32(1000).U32(2).U32(1).U32(0x10).U32(GW_VALUE_FLOAT).Str("opacityValue");
  wantParam.U32(0).F32(1).U32(1000).F32(0);
  EXPECT_EQ(p.Bytes(), Bytes().Chunk(kChunkAnimationParam, wantParam).v);

  AssetChunkWriter s;
  // The braces give the animation id, the target's name and its type; the record holds one more
  // string, ahead of the id, that callers do not supply.
  s.WriteAnimationSet({{0x51000, "arm", GW_TYPE_DUMMY}});
  EXPECT_EQ(
      s.Bytes(),
      Bytes().Chunk(kChunkAnimationSet, Bytes().U32(1).Str("").U32(0x51000).Str("arm").U32(GW_TYPE_DUMMY)).v);
}
