// UV animations: the fourth channel beside the TRS ones.
#include "engine/gfx/GWAnimationUV.h"

#include "engine/platform/GWMessageBox.h"

namespace GlimmerwickGfx {

namespace {

// Keeps a byte track beside the TRS channels: each channel operation catches channel 3 itself and
// passes the others to the base class. The interpolation has to be set before AllocKeys, which
// makes keys only for the keyed and stored kinds. LinkKeys then chains the keys, and
// SelectEvaluators picks the function EvaluateByte calls. The texture matrix comes separately,
// from the TRS evaluation.
bool KeysStored(uint32_t interpolation) {
  return interpolation == GW_INTERPOLATION_KEYED || interpolation == GW_INTERPOLATION_STORED;
}

// Only the low 8 bits of the key's first word count: 0x0102 gives 2.
uint8_t ConstantByte(const GWAnimationUV& a) {
  return a.byteKeys ? static_cast<uint8_t>(a.byteKeys[0].value.words[0] & 0xFFu) : 0;
}

uint8_t HoldByte(const GWAnimationUV& a) {
  // A negative position counts as time 0, since it would not survive the conversion to unsigned.
  const uint32_t t = a.position < 0 ? 0u : static_cast<uint32_t>(a.position);
  const GWKeyframe_ParamLinear* k = FindKey(a.byteKeys.get(), a.byteKeyCount, t);
  return k ? static_cast<uint8_t>(k->value.words[0] & 0xFFu) : 0;
}

}  // namespace

GWAnimationUV::GWAnimationUV() : GWAnimationTRS(GW_TYPE_ANIMATION_UV) {}

GWAnimationUV::~GWAnimationUV() = default;

void GWAnimationUV::CopyFrom(GWRef*, const GWCloneOptions*, AssetFileLoadClass*) {}

uint8_t GWAnimationUV::GetChannelFlags(uint32_t channel) const {
  return channel == kByteChannel ? byteChannelFlags : GWAnimationTRS::GetChannelFlags(channel);
}

void GWAnimationUV::SetChannelFlags(uint8_t flags, uint32_t channel) {
  if (channel == kByteChannel)
    byteChannelFlags |= flags;
  else
    GWAnimationTRS::SetChannelFlags(flags, channel);
}

void GWAnimationUV::ClearChannelFlags(uint8_t flags, uint32_t channel) {
  if (channel == kByteChannel)
    byteChannelFlags &= static_cast<uint8_t>(~flags);
  else
    GWAnimationTRS::ClearChannelFlags(flags, channel);
}

uint32_t GWAnimationUV::GetInterpolation(uint32_t channel) const {
  return channel == kByteChannel ? byteInterpolation : GWAnimationTRS::GetInterpolation(channel);
}

void GWAnimationUV::SetInterpolation(uint32_t value, uint32_t channel) {
  if (channel == kByteChannel)
    byteInterpolation = value;
  else
    GWAnimationTRS::SetInterpolation(value, channel);
}

void GWAnimationUV::AllocKeys(uint32_t channel, uint32_t n) {
  if (channel != kByteChannel) {
    GWAnimationTRS::AllocKeys(channel, n);
    return;
  }
  byteKeyCount = n;
  // The old keys are freed here, so linking and evaluator selection must be run again. The count
  // stays n even when no keys are made, so readers test byteKeys first.
  byteKeys.reset(n > 0 && KeysStored(byteInterpolation) ? new GWKeyframe_ParamLinear[n] : nullptr);
}

void GWAnimationUV::SelectEvaluators() {
  GWAnimationTRS::SelectEvaluators();
  const uint32_t n = byteKeys ? byteKeyCount : 0;
  byteEvaluator = nullptr;
  if (n == 1)
    byteEvaluator = ConstantByte;
  else if (n >= 2 && channelInterpolation[kTranslation] == GW_INTERPOLATION_KEYED)
    byteEvaluator = HoldByte;
}

void GWAnimationUV::LinkKeys() {
  GWAnimationTRS::LinkKeys();
  if (!KeysStored(byteInterpolation)) {
    GlimmerwickPlatform::GWMessageBox("cpp\\GWAnimationUV,132", "", GlimmerwickPlatform::GWMessageIcon::None);
    return;
  }
  GWKeyframe_ParamLinear* keys = byteKeys.get();
  const uint32_t n = keys ? byteKeyCount : 0;
  for (uint32_t i = 0; i < n; ++i) {
    // With 3 keys, key 1 points to keys 0 and 2; key 0 has no previous and key 2 no next.
    keys[i].previous = i > 0 ? &keys[i - 1] : nullptr;
    keys[i].next = i + 1 < n ? &keys[i + 1] : nullptr;
  }
}

GWValueRecord* GWAnimationUV::Evaluate(uint32_t time, uint32_t* resultOut) {
  return GWAnimation::Evaluate(time, resultOut);
}

const GWMatrix44* GWAnimationUV::EvaluateTextureMatrix(uint32_t time, uint32_t* resultOut) {
  // The qualified call bypasses this class's own Evaluate, which skips the TRS step.
  GWAnimationTRS::Evaluate(time, resultOut);
  return TextureMatrix();
}

const GWMatrix44* GWAnimationUV::TextureMatrix() const {
  const GWValueRecord& output = targets[kTargetOutput];
  // The matrix still belongs to the output record; callers must not free it.
  return output.kind == GW_VALUE_MATRIX ? output.matrix.get() : nullptr;
}

bool GWAnimationUV::EvaluateByte(uint8_t& out) const {
  if (!byteEvaluator) return false;
  out = byteEvaluator(*this);
  return true;
}

}  // namespace GlimmerwickGfx
