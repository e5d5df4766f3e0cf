// TRS animations: keys, evaluator choice, layered evaluation and the local matrix.
#include "engine/gfx/GWAnimationTRS.h"

#include "engine/gfx/GWCloneOptions.h"

namespace GlimmerwickGfx {

namespace {

// Turns a node's keyframes into its local matrix. AllocKeys makes the keys of a channel, LinkKeys
// chains them and picks the channel's evaluators, and Evaluate then runs this animation and the
// layers linked behind it into one shared set of records, from which BuildMatrix fills the output.
// An evaluator that finds no key writes nothing, so a channel without keys keeps the value its
// record already has. Copies share key arrays through shared pointers, and the clone flags mark
// which channels are shared. Interpolation must be set before AllocKeys, and the keys' times and
// values must be in place before Evaluate.
constexpr uint32_t kSharedFlags[GWAnimationTRS::kChannels] = {
    GW_ANIMATION_SHARED_TRANSLATION, GW_ANIMATION_SHARED_ROTATION, GW_ANIMATION_SHARED_SCALE};

// Layers are linked by nodes; a chain that comes back on itself is cut here rather than
// followed for ever.
constexpr int kMaxLayers = 64;

// AllocKeys and LinkKeys both ask this, so keys are linked under the same interpolations under
// which they are made.
bool KeysStored(uint32_t interpolation) {
  return interpolation == GW_INTERPOLATION_KEYED || interpolation == GW_INTERPOLATION_STORED;
}

// A negative position counts as 0; cast directly, -5 would become 4294967291 and lie past the
// keys.
uint32_t PlayTime(const GWAnimation& a) { return a.position < 0 ? 0u : static_cast<uint32_t>(a.position); }

// How far the position is from key k towards its next key, 0 to 1. Keys out of time
// order, or a position before the first key, give an end of the span rather than a value
// outside it.
float Fraction(uint32_t position, uint32_t from, uint32_t to) {
  // The subtractions are done in 64 bits so that a position before the key goes negative instead
  // of wrapping. From 1000 to 1200, position 1050 gives 50 / 200 = 0.25, and position 900 gives
  // -0.5, which is clamped to 0.
  const int64_t span = static_cast<int64_t>(to) - from;
  // Two keys with the same time would otherwise divide by zero.
  if (span == 0) return 0.0f;
  const float f = static_cast<float>(static_cast<int64_t>(position) - from) / static_cast<float>(span);
  return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}

// Only for the vector channels: rotation keys have another type, and asking for channel 1 here
// would give the translation keys.
GWKeyframe_Vector3Linear* VectorKeys(const GWAnimationTRS& a, uint32_t channel) {
  return channel == GWAnimationTRS::kScale ? a.scaleKeys.get() : a.translationKeys.get();
}

void Put(const GWVector3& v, float out[4]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}

void Put(const GWQuaternion& q, float out[4]) {
  out[0] = q.x;
  out[1] = q.y;
  out[2] = q.z;
  out[3] = q.w;
}

// The vector evaluators write x, y and z only; out[3] stays as the caller filled it.
void VectorConstant(const GWAnimationTRS& a, uint32_t channel, float out[4]) {
  if (const GWKeyframe_Vector3Linear* keys = VectorKeys(a, channel)) Put(keys[0].value, out);
}

void VectorHold(const GWAnimationTRS& a, uint32_t channel, float out[4]) {
  if (const GWKeyframe_Vector3Linear* k = FindKey(VectorKeys(a, channel), a.keyCounts[channel], PlayTime(a)))
    Put(k->value, out);
}

// Blends from the key in force to the one its next link names, so it depends on LinkKeys having
// run. With x = 2 at 100 and x = 6 at 200, time 150 gives f = 0.5 and x = 4.
void VectorLinear(const GWAnimationTRS& a, uint32_t channel, float out[4]) {
  const uint32_t t = PlayTime(a);
  const GWKeyframe_Vector3Linear* k = FindKey(VectorKeys(a, channel), a.keyCounts[channel], t);
  if (!k) return;
  const auto* next = static_cast<const GWKeyframe_Vector3Linear*>(k->next);
  // The last key has nothing to blend towards, so its value is held.
  if (!next) {
    Put(k->value, out);
    return;
  }
  const float f = Fraction(t, k->time, next->time);
  Put(GWVector3(k->value.x + f * (next->value.x - k->value.x), k->value.y + f * (next->value.y - k->value.y),
                k->value.z + f * (next->value.z - k->value.z)),
      out);
}

void RotationConstant(const GWAnimationTRS& a, uint32_t, float out[4]) {
  if (const GWKeyframe_QuatLinear* keys = a.rotationKeys.get()) Put(keys[0].value, out);
}

void RotationHold(const GWAnimationTRS& a, uint32_t, float out[4]) {
  if (const GWKeyframe_QuatLinear* k =
          FindKey(a.rotationKeys.get(), a.keyCounts[GWAnimationTRS::kRotation], PlayTime(a)))
    Put(k->value, out);
}

void RotationSlerp(const GWAnimationTRS& a, uint32_t, float out[4]) {
  const uint32_t t = PlayTime(a);
  const GWKeyframe_QuatLinear* k = FindKey(a.rotationKeys.get(), a.keyCounts[GWAnimationTRS::kRotation], t);
  if (!k) return;
  const auto* next = static_cast<const GWKeyframe_QuatLinear*>(k->next);
  Put(next ? Slerp(k->value, next->value, Fraction(t, k->time, next->time)) : k->value, out);
}

template <class Key>
void Link(Key* keys, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) {
    keys[i].previous = i > 0 ? &keys[i - 1] : nullptr;
    // Comparing i + 1 with n, rather than i with n - 1, avoids unsigned wrap-around.
    keys[i].next = i + 1 < n ? &keys[i + 1] : nullptr;
  }
}

}  // namespace

GWAnimationTRS::GWAnimationTRS() : GWAnimationTRS(GW_TYPE_ANIMATION_TRS) {}

// These starting values matter beyond the first evaluation, because a channel without an evaluator
// keeps them. A rotation of (0, 0, 0, -1) turns nothing: in BuildMatrix w appears only in products
// with x, y or z, so the result is the same as for w = 1.
GWAnimationTRS::GWAnimationTRS(uint32_t typeId_) : GWAnimation(typeId_) {
  targets[kTargetTranslation].kind = GW_VALUE_VECTOR3;
  targets[kTargetRotation].kind = GW_VALUE_VECTOR4;
  targets[kTargetRotation].SetFloat(3, -1.0f);
  targets[kTargetScale].kind = GW_VALUE_VECTOR3;
  for (int i = 0; i < 3; ++i) targets[kTargetScale].SetFloat(i, 1.0f);
}

GWAnimationTRS::~GWAnimationTRS() = default;

void GWAnimationTRS::ReleaseData() {
  for (uint32_t c = 0; c < kChannels; ++c) {
    // A shared channel keeps its keys and its count, so it can still be evaluated after the
    // release.
    if (cloneFlags & kSharedFlags[c]) continue;
    if (c == kTranslation) translationKeys.reset();
    if (c == kRotation) rotationKeys.reset();
    if (c == kScale) scaleKeys.reset();
    keyCounts[c] = 0;
  }
  SelectEvaluators();
}

void GWAnimationTRS::CopyFrom(GWRef* source, const GWCloneOptions* options, AssetFileLoadClass* loader) {
  GWEntity::CopyFrom(source, options, loader);
  playing = 1;
  position = 0;
  auto* animation = dynamic_cast<GWAnimation*>(source);
  // By now the copy has already been set playing from position 0, even when the source is no
  // animation or is this one.
  if (!animation || animation == this) return;
  listener = animation->listener;
  interpolation = animation->interpolation;
  length = animation->length;
  start = animation->start;
  end = animation->end;
  speed = animation->speed;
  auto* trs = dynamic_cast<GWAnimationTRS*>(source);
  if (!trs) return;
  for (uint32_t c = 0; c < kChannels; ++c) channelInterpolation[c] = trs->channelInterpolation[c];
  // Without options the word is 0, which means sharing the keys.
  const uint32_t word = options ? options->words[GW_CLONE_WORD_ANIMATION] : 0;
  if (word & GW_CLONE_ANIMATION_NO_KEYS) {
    translationKeys.reset();
    rotationKeys.reset();
    scaleKeys.reset();
    for (uint32_t& n : keyCounts) n = 0;
    // Evaluators of the source would read keys this copy does not have.
    SelectEvaluators();
    return;
  }
  // Only the pointers are copied: a change to a key through either animation shows in both, and
  // the array lives until its last holder lets go.
  translationKeys = trs->translationKeys;
  rotationKeys = trs->rotationKeys;
  scaleKeys = trs->scaleKeys;
  for (uint32_t c = 0; c < kChannels; ++c) {
    keyCounts[c] = trs->keyCounts[c];
    // The evaluators are copied rather than selected because the channel flags are not copied:
    // selecting here would go by this animation's own flags and could hold where the source
    // interpolates.
    for (int k = 0; k < 2; ++k) evaluators[c][k] = trs->evaluators[c][k];
  }
  // From here ReleaseData leaves these keys alone, until AllocKeys gives a channel keys of its
  // own.
  cloneFlags |= GW_ANIMATION_SHARED_TRANSLATION | GW_ANIMATION_SHARED_ROTATION | GW_ANIMATION_SHARED_SCALE;
}

uint32_t GWAnimationTRS::GetChannelCount() const { return kChannels; }

uint8_t GWAnimationTRS::GetChannelFlags(uint32_t channel) const {
  return channel < kChannels ? trsChannelFlags[channel] : 0;
}

// Flags are added to those already set: 0x10 and then 0x20 leaves 0x30. The evaluators were chosen
// from the earlier flags and change only when SelectEvaluators runs again.
void GWAnimationTRS::SetChannelFlags(uint8_t flags, uint32_t channel) {
  if (channel < kChannels) trsChannelFlags[channel] |= flags;
}

void GWAnimationTRS::ClearChannelFlags(uint8_t flags, uint32_t channel) {
  if (channel < kChannels) trsChannelFlags[channel] &= static_cast<uint8_t>(~flags);
}

uint32_t GWAnimationTRS::GetTargetCount() const { return kTargets; }

// A value set for a channel that has no evaluator stays in force, since evaluation leaves that
// record alone.
void GWAnimationTRS::SetTarget(uint32_t index, const GWValueRecord* record) {
  if (index < kTargets && record) targets[index] = *record;
}

GWValueRecord* GWAnimationTRS::GetTarget(uint32_t index) {
  return index < kTargets ? &targets[index] : nullptr;
}

uint32_t GWAnimationTRS::GetInterpolation(uint32_t channel) const {
  return channel < kChannels ? channelInterpolation[channel] : 0;
}

// Neither makes keys nor changes evaluators: call it before AllocKeys, which reads the
// interpolation to decide whether to make any.
void GWAnimationTRS::SetInterpolation(uint32_t value, uint32_t channel) {
  if (channel < kChannels) channelInterpolation[channel] = value;
}

void GWAnimationTRS::AllocKeys(uint32_t channel, uint32_t n) {
  if (channel >= kChannels) return;
  // The count is kept even when no keys are made, so code that indexes keys goes through KeysOf.
  keyCounts[channel] = n;
  // New keys are this animation's own, whatever it shared before.
  cloneFlags &= ~kSharedFlags[channel];
  const bool make = n > 0 && KeysStored(channelInterpolation[channel]);
  switch (channel) {
    case kTranslation:
      // The reset drops only this animation's hold on the old array; animations sharing it keep
      // it.
      translationKeys.reset(make ? new GWKeyframe_Vector3Linear[n] : nullptr);
      break;
    case kRotation:
      rotationKeys.reset(make ? new GWKeyframe_QuatLinear[n] : nullptr);
      break;
    default:
      scaleKeys.reset(make ? new GWKeyframe_Vector3Linear[n] : nullptr);
      break;
  }
}

uint32_t GWAnimationTRS::KeysOf(uint32_t channel) const {
  const bool has = channel == kTranslation ? translationKeys != nullptr
                   : channel == kRotation  ? rotationKeys != nullptr
                                           : scaleKeys != nullptr;
  return has ? keyCounts[channel] : 0;
}

// The check against KeysOf also covers a channel with a count but no array. The pointer is good
// only while that array lives.
const GWKeyframe* GWAnimationTRS::KeyAt(uint32_t channel, uint32_t index) const {
  if (channel >= kChannels || index >= KeysOf(channel)) return nullptr;
  if (channel == kRotation) return &rotationKeys[index];
  return &VectorKeys(*this, channel)[index];
}

void GWAnimationTRS::SelectEvaluators() {
  for (uint32_t c = 0; c < kChannels; ++c) {
    const uint32_t n = KeysOf(c);
    Evaluator constant = c == kRotation ? RotationConstant : VectorConstant;
    Evaluator hold = c == kRotation ? RotationHold : VectorHold;
    Evaluator blend = c == kRotation ? RotationSlerp : VectorLinear;
    Evaluator* e = evaluators[c];
    e[0] = e[1] = nullptr;
    // A single key needs neither a time search nor links, and serves whatever the interpolation
    // is.
    if (n == 1) {
      e[0] = e[1] = constant;
    } else if (n >= 2 && channelInterpolation[c] == GW_INTERPOLATION_KEYED) {
      e[0] = (trsChannelFlags[c] & GW_CHANNEL_INTERPOLATE) ? blend : hold;
      e[1] = hold;
    }
  }
}

void GWAnimationTRS::LinkKeys() {
  SelectEvaluators();
  for (uint32_t c = 0; c < kChannels; ++c) {
    if (!KeysStored(channelInterpolation[c])) continue;
    const uint32_t n = KeysOf(c);
    if (c == kRotation)
      Link(rotationKeys.get(), n);
    else
      Link(VectorKeys(*this, c), n);
  }
}

// Channels and the first three targets have the same numbers, which is why records[c] is channel
// c's record. A layer reads what the animations before it left there, so the order of the layers
// affects the result.
bool GWAnimationTRS::EvaluateLayer(GWAnimationTRS* a, uint32_t time, uint32_t* resultOut, uint32_t& counter,
                                   GWValueRecord* records) {
  // The clip is run before the blend flag is looked at, so a layer that does not blend still
  // advances its clock.
  if (!a->RunClip(time, resultOut)) return false;
  const int k = a->offScreen ? 1 : 0;
  // The counter is still 0 if the animations before this one were not playing; the first that
  // plays then sets the records outright, ignoring its weight.
  if (counter == 0) {
    for (uint32_t c = 0; c < kChannels; ++c) {
      Evaluator e = a->evaluators[c][k];
      if (!e) continue;
      GWValueRecord& r = records[c];
      float v[4] = {r.GetFloat(0), r.GetFloat(1), r.GetFloat(2), r.GetFloat(3)};
      e(*a, c, v);
      r.kind = c == kRotation ? GW_VALUE_QUATERNION : GW_VALUE_VECTOR3;
      for (int i = 0; i < (c == kRotation ? 4 : 3); ++i) r.SetFloat(i, v[i]);
    }
    ++counter;
    return true;
  }
  // Channel 0's flag decides for the whole layer, rotation and scale included.
  if (a->trsChannelFlags[kTranslation] & GW_CHANNEL_NO_BLEND) return false;
  const float w = a->weight;
  for (uint32_t c = 0; c < kChannels; ++c) {
    Evaluator e = a->evaluators[c][k];
    if (!e) continue;
    GWValueRecord& r = records[c];
    float cur[4] = {r.GetFloat(0), r.GetFloat(1), r.GetFloat(2), r.GetFloat(3)};
    // Starting from the current values means that an evaluator that writes nothing blends the
    // record with itself and changes nothing.
    float v[4] = {cur[0], cur[1], cur[2], cur[3]};
    e(*a, c, v);
    const int n = c == kRotation ? 4 : 3;
    // For example, a record of (0, 0, 0, -1) and a value of (0, 0, 0, 1) are the same rotation.
    // Their dot product is -1, so the record becomes (0, 0, 0, 1) and the blend stays there;
    // unturned, a weight of 0.5 would give four zeros.
    if (c == kRotation) {
      // The record is turned to the value's side of the sphere, so the blend takes the
      // short way.
      if (cur[0] * v[0] + cur[1] * v[1] + cur[2] * v[2] + cur[3] * v[3] < 0.0f)
        for (float& x : cur) x = -x;
      r.kind = GW_VALUE_QUATERNION;
    }
    // With weight 0.25, a current 2 and a value of 6 give 2 + 0.25 * 4 = 3.
    for (int i = 0; i < n; ++i) r.SetFloat(i, cur[i] + w * (v[i] - cur[i]));
  }
  ++counter;
  return true;
}

// Reads only the first three records, so out may be the matrix of the output record beside them.
// With scale 1 and z = w = 0.7071, m[0] is about 0 and m[1] about 1: the x axis turns onto y.
void GWAnimationTRS::BuildMatrix(const GWValueRecord* records, GWMatrix44& out) {
  const GWValueRecord& t = records[kTargetTranslation];
  const GWValueRecord& q = records[kTargetRotation];
  const GWValueRecord& s = records[kTargetScale];
  const float x = q.GetFloat(0), y = q.GetFloat(1), z = q.GetFloat(2), w = q.GetFloat(3);
  float* m = out.m;
  m[0] = (1.0f - 2.0f * y * y - 2.0f * z * z) * s.GetFloat(0);
  m[1] = 2.0f * x * y + 2.0f * w * z;
  m[2] = 2.0f * x * z - 2.0f * w * y;
  m[3] = 0.0f;
  m[4] = 2.0f * x * y - 2.0f * w * z;
  m[5] = (1.0f - 2.0f * x * x - 2.0f * z * z) * s.GetFloat(1);
  m[6] = 2.0f * y * z + 2.0f * w * x;
  m[7] = 0.0f;
  m[8] = 2.0f * x * z + 2.0f * w * y;
  m[9] = 2.0f * y * z - 2.0f * w * x;
  m[10] = (1.0f - 2.0f * x * x - 2.0f * y * y) * s.GetFloat(2);
  m[11] = 0.0f;
  m[12] = t.GetFloat(0);
  m[13] = t.GetFloat(1);
  m[14] = t.GetFloat(2);
  m[15] = 1.0f;
}

GWValueRecord* GWAnimationTRS::Evaluate(uint32_t time, uint32_t* resultOut) {
  uint32_t answer = 0;
  // Gives every layer a place to write its result when the caller wants none; all of them write to
  // the same one.
  uint32_t* out = resultOut ? resultOut : &answer;
  uint32_t counter = 0;
  bool ok = EvaluateLayer(this, time, out, counter, targets);
  int layers = 0;
  // The walk ends at the end of the chain, on returning to this animation, or after kMaxLayers
  // links; skipped layers count towards that limit too.
  for (GWAnimation* layer = nextLayer; layer && layer != this && layers < kMaxLayers;
       layer = layer->nextLayer, ++layers) {
    // UV animations are TRS animations too, but never layers of a node's transform.
    if (layer->typeId != GW_TYPE_ANIMATION_TRS) continue;
    if (auto* trs = dynamic_cast<GWAnimationTRS*>(layer))
      ok = EvaluateLayer(trs, time, out, counter, targets);
  }
  if (ok) {
    GWValueRecord& output = targets[kTargetOutput];
    // The matrix is allocated when first needed and refilled by later evaluations.
    if (!output.matrix) output.matrix = std::make_unique<GWMatrix44>();
    BuildMatrix(targets, *output.matrix);
    output.kind = GW_VALUE_MATRIX;
  }
  return &targets[kTargetOutput];
}

}  // namespace GlimmerwickGfx
