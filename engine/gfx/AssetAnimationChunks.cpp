// The handlers of the animation chunks: the entries of an animation set and the keyframes
// of UV, TRS and parameter animations. Each applies only to a current object of its own
// kind (4010 a set, 4011 a UV, 4012 a TRS, 4013 a parameter animation) and is skipped
// otherwise; each decodes its whole payload before it changes anything.
#include "engine/gfx/AssetAnimationPayloads.h"
#include "engine/gfx/AssetChunkHandlers.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/AssetFileLoadClass.h"
#include "engine/gfx/GWAnimationParam.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWAnimationTRS.h"
#include "engine/gfx/GWAnimationUV.h"

namespace GlimmerwickGfx {

namespace {

void SetVector(GWVector3& v, const uint32_t words[4]) {
  GWValueRecord r;
  for (int i = 0; i < 4; ++i) r.words[i] = words[i];
  v = GWVector3(r.GetFloat(0), r.GetFloat(1), r.GetFloat(2));
}

void SetQuaternion(GWQuaternion& q, const uint32_t words[4]) {
  GWValueRecord r;
  for (int i = 0; i < 4; ++i) r.words[i] = words[i];
  q = GWQuaternion(r.GetFloat(0), r.GetFloat(1), r.GetFloat(2), r.GetFloat(3));
}

void SetValueKey(GWKeyframe_ParamLinear& key, const AssetKeyPayload& from) {
  key.time = from.time;
  key.value.kind = from.valueType;
  for (int i = 0; i < 4; ++i) key.value.words[i] = from.words[i];
}

// The channel's interpolation and flags, its keys made, and the file's keys stored in
// them when both exist.
void ApplyTRSChannels(GWAnimationTRS& animation, const AssetKeyframePayload& payload) {
  animation.length = payload.length;
  for (uint32_t c = 0; c < GWAnimationTRS::kChannels; ++c) {
    const AssetChannelPayload& channel = payload.channels[c];
    animation.SetInterpolation(channel.interpolation, c);
    animation.SetChannelFlags(static_cast<uint8_t>(channel.flags & 0xFFu), c);
    animation.AllocKeys(c, channel.count);
    if (!channel.hasKeys) continue;
    for (uint32_t i = 0; i < channel.count; ++i) {
      const AssetKeyPayload& from = channel.keys[i];
      if (c == GWAnimationTRS::kRotation) {
        if (!animation.rotationKeys) break;
        animation.rotationKeys[i].time = from.time;
        SetQuaternion(animation.rotationKeys[i].value, from.words);
      } else {
        GWKeyframe_Vector3Linear* keys =
            c == GWAnimationTRS::kTranslation ? animation.translationKeys.get() : animation.scaleKeys.get();
        if (!keys) break;
        keys[i].time = from.time;
        SetVector(keys[i].value, from.words);
      }
    }
  }
}

}  // namespace

AssetChunkResult ReadAnimationSetChunk(AssetChunkContext& context) {
  auto* set = dynamic_cast<GWAnimationSet*>(context.currentObject);
  if (!set || !context.loader) return AssetChunkResult::Skipped;
  std::vector<AssetSetEntryPayload> entries;
  if (!ReadAnimationSetPayload(*context.file, context.position, entries)) return AssetChunkResult::Damaged;
  for (const AssetSetEntryPayload& entry : entries) {
    // An entry whose animation the loader does not have is passed over.
    auto* animation = dynamic_cast<GWAnimation*>(
        context.loader->FindAssetById(GW_TYPE_ANY_KEYFRAME_ANIMATION, entry.animationId));
    if (animation) set->AddAnimation(entry.target.c_str(), entry.targetTypeId, animation);
  }
  return AssetChunkResult::Applied;
}

AssetChunkResult ReadTRSAnimationChunk(AssetChunkContext& context) {
  // UV animations are TRS animations too, but their chunk is 4011.
  GWRef* object = context.currentObject;
  auto* animation = object->typeId == GW_TYPE_ANIMATION_TRS ? dynamic_cast<GWAnimationTRS*>(object) : nullptr;
  if (!animation) return AssetChunkResult::Skipped;
  AssetKeyframePayload payload;
  if (!ReadTRSPayload(*context.file, context.position, payload)) return AssetChunkResult::Damaged;
  ApplyTRSChannels(*animation, payload);
  animation->LinkKeys();
  return AssetChunkResult::Applied;
}

AssetChunkResult ReadUVAnimationChunk(AssetChunkContext& context) {
  auto* animation = dynamic_cast<GWAnimationUV*>(context.currentObject);
  if (!animation) return AssetChunkResult::Skipped;
  AssetKeyframePayload payload;
  if (!ReadUVPayload(*context.file, context.position, payload)) return AssetChunkResult::Damaged;
  ApplyTRSChannels(*animation, payload);
  const AssetChannelPayload& channel = payload.channels[GWAnimationUV::kByteChannel];
  animation->SetInterpolation(channel.interpolation, GWAnimationUV::kByteChannel);
  animation->SetChannelFlags(static_cast<uint8_t>(channel.flags & 0xFFu), GWAnimationUV::kByteChannel);
  animation->AllocKeys(GWAnimationUV::kByteChannel, channel.count);
  // Without a key array the channel's keys are read past.
  if (animation->byteKeys)
    for (uint32_t i = 0; i < channel.count; ++i) SetValueKey(animation->byteKeys[i], channel.keys[i]);
  animation->LinkKeys();
  return AssetChunkResult::Applied;
}

AssetChunkResult ReadParamAnimationChunk(AssetChunkContext& context) {
  auto* animation = dynamic_cast<GWAnimationParam*>(context.currentObject);
  if (!animation) return AssetChunkResult::Skipped;
  AssetParamAnimationPayload payload;
  if (!ReadParamAnimationPayload(*context.file, context.position, payload)) return AssetChunkResult::Damaged;
  animation->length = payload.length;
  animation->SetInterpolation(payload.channel.interpolation, 0);
  animation->SetChannelFlags(static_cast<uint8_t>(payload.channel.flags & 0xFFu), 0);
  animation->valueType = payload.valueType;
  // At most 47 bytes, so the name stays a terminated string.
  animation->SetTargetName(payload.target.c_str());
  if (payload.channel.count > 0) animation->AllocKeys(payload.channel.count);
  // Without a key array (AllocKeys showed its box) the keys are read past.
  if (animation->keys)
    for (uint32_t i = 0; i < payload.channel.count; ++i)
      SetValueKey(animation->keys[i], payload.channel.keys[i]);
  animation->LinkKeys();
  return AssetChunkResult::Applied;
}

}  // namespace GlimmerwickGfx
