// Parameter animations: keys, the evaluator chosen by interpolation and value type, and
// the output record.
#include "engine/gfx/GWAnimationParam.h"

#include <cstring>

#include "engine/platform/GWMessageBox.h"

namespace GlimmerwickGfx {

namespace {

bool KeysStored(uint32_t interpolation) {
  return interpolation == GW_INTERPOLATION_KEYED || interpolation == GW_INTERPOLATION_STORED;
}

// Key times are unsigned, so a negative position is looked up as 0; cast directly, -5 would become
// 4294967291 and select a key far too late.
const GWKeyframe_ParamLinear* KeyInForce(const GWAnimationParam& a) {
  const uint32_t t = a.position < 0 ? 0u : static_cast<uint32_t>(a.position);
  return FindKey(a.keys.get(), a.keyCount, t);
}

// Position 150 between keys at 100 and 300 gives 50 / 200 = 0.25. The subtraction is done in
// signed 64 bits, so a position before the key gives a negative fraction that clamps to 0 instead
// of wrapping. Two keys at the same time give 0, which avoids a division by zero.
float Fraction(const GWAnimationParam& a, uint32_t from, uint32_t to) {
  const int64_t span = static_cast<int64_t>(to) - from;
  if (span == 0) return 0.0f;
  const int64_t at = a.position < 0 ? 0 : a.position;
  const float f = static_cast<float>(at - from) / static_cast<float>(span);
  return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}

void Hold(const GWAnimationParam& a, GWValueRecord& out) {
  if (const GWKeyframe_ParamLinear* k = KeyInForce(a)) out = k->value;
}

void Interpolate(const GWAnimationParam& a, GWValueRecord& out, uint32_t kind, int components) {
  const GWKeyframe_ParamLinear* k = KeyInForce(a);
  if (!k) return;
  // The whole key is copied first, so with no next key its value is held. Otherwise the leading
  // components are blended over it: 2 towards 6 at 0.25 gives 3.
  out = k->value;
  out.kind = kind;
  const auto* next = static_cast<const GWKeyframe_ParamLinear*>(k->next);
  if (!next) return;
  const float f = Fraction(a, k->time, next->time);
  for (int i = 0; i < components; ++i) {
    const float from = k->value.GetFloat(i);
    out.SetFloat(i, from + f * (next->value.GetFloat(i) - from));
  }
}

void FloatLinear(const GWAnimationParam& a, GWValueRecord& out) { Interpolate(a, out, GW_VALUE_FLOAT, 1); }

void Vector3Linear(const GWAnimationParam& a, GWValueRecord& out) {
  Interpolate(a, out, GW_VALUE_VECTOR3, 3);
}

void Zero(const GWAnimationParam&, GWValueRecord& out) {
  out = GWValueRecord();
  out.kind = GW_VALUE_FLOAT;
}

}  // namespace

GWAnimationParam::GWAnimationParam() : GWAnimation(GW_TYPE_ANIMATION_PARAM) {
  std::memset(targetName, 0, sizeof(targetName));
  output.kind = GW_VALUE_FLOAT;
}

GWAnimationParam::~GWAnimationParam() = default;

void GWAnimationParam::ReleaseData() {
  keys.reset();
  keyCount = 0;
  // The evaluators read the keys, so the choice is dropped along with them and Evaluate then
  // leaves the output alone.
  evaluator = nullptr;
}

void GWAnimationParam::CopyFrom(GWRef*, const GWCloneOptions*, AssetFileLoadClass*) {}

void GWAnimationParam::SetTarget(uint32_t, const GWValueRecord* record) {
  if (record) output = *record;
}

GWValueRecord* GWAnimationParam::GetTarget(uint32_t) { return &output; }

// The choice is stored, so a later change of interpolation, value type or channel flags takes
// effect only when this runs again.
void GWAnimationParam::SelectEvaluators() {
  evaluator = nullptr;
  const bool vector = valueType == GW_VALUE_VECTOR3;
  if (!vector && valueType != GW_VALUE_FLOAT) return;
  if (interpolation == GW_INTERPOLATION_ZERO) {
    evaluator = Zero;
  } else if (interpolation == GW_INTERPOLATION_KEYED && keys && keyCount > 0) {
    // A count that AllocKeys could not back with keys is no keys at all.
    if (!(channelFlags & GW_CHANNEL_INTERPOLATE))
      evaluator = Hold;
    else
      evaluator = vector ? Vector3Linear : FloatLinear;
  }
}

void GWAnimationParam::LinkKeys() {
  SelectEvaluators();
  if (!KeysStored(interpolation) || !keys) return;
  for (uint32_t i = 0; i < keyCount; ++i) {
    keys[i].previous = i > 0 ? &keys[i - 1] : nullptr;
    // Interpolate blends towards this link, and the null on the last key makes it hold.
    keys[i].next = i + 1 < keyCount ? &keys[i + 1] : nullptr;
  }
}

GWValueRecord* GWAnimationParam::Evaluate(uint32_t time, uint32_t* resultOut) {
  uint32_t answer = 0;
  // RunClip moves the position, so it comes first; a clip that is not playing keeps its last
  // output.
  if (RunClip(time, resultOut ? resultOut : &answer) && evaluator) evaluator(*this, output);
  return &output;
}

// Set the interpolation before calling this, since it decides whether keys are allocated; fill the
// keys and call LinkKeys afterwards.
void GWAnimationParam::AllocKeys(uint32_t n) {
  keyCount = n;
  keys.reset();
  cloneFlags &= ~GW_ANIMATION_SHARED_KEYS;
  if (!KeysStored(interpolation)) {
    GlimmerwickPlatform::GWMessageBox("cpp\\GWAnimationParam,122", "",
                                      GlimmerwickPlatform::GWMessageIcon::None);
    return;
  }
  if (n > 0) keys.reset(new GWKeyframe_ParamLinear[n]);
}

void GWAnimationParam::SetTargetName(const char* n) {
  std::memset(targetName, 0, sizeof(targetName));
  // Copying one byte less than the zeroed buffer keeps the terminator, so longer names are cut.
  if (n) std::strncpy(targetName, n, sizeof(targetName) - 1);
}

}  // namespace GlimmerwickGfx
