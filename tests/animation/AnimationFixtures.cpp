// The recording listener and the animation builders.
#include "tests/animation/AnimationFixtures.h"

using namespace GlimmerwickGfx;

namespace AnimationTest {

// Supplies a listener that logs what it hears and builders that make keyed animations without a
// loader. A set event is logged before onNotify runs and the answer is picked afterwards, so a
// callback finds its own event in the list and may still change endAnswer. The builders allocate
// and fill the key arrays, then link them; the caller receives a new object and has to release it.
uint32_t RecordingListener::OnAnimationNotify(uint32_t startTime, uint32_t, uint32_t event,
                                              GWAnimationSet* set) {
  notified.push_back(event);
  lastStartTime = startTime;
  if (onNotify) onNotify(event, set);
  return event == GW_ANIMATION_ENDED ? endAnswer : 0;
}

// Runs no callback and keeps no start time. The end has an answer of its own, so a test can vary
// it apart from the other events.
uint32_t RecordingListener::OnAnimationEvent(uint32_t, uint32_t, uint32_t event, GWAnimation*) {
  animationEvents.push_back(event);
  return event == GW_ANIMATION_ENDED ? animationEndAnswer : eventAnswer;
}

namespace {
// Meant for kTranslation and kScale only: any other channel would be allocated as itself but
// written through the translation keys.
void FillVectors(GWAnimationTRS& a, uint32_t channel, std::initializer_list<VectorKey> keys) {
  a.SetInterpolation(GW_INTERPOLATION_KEYED, channel);
  a.AllocKeys(channel, static_cast<uint32_t>(keys.size()));
  GWKeyframe_Vector3Linear* out = channel == GWAnimationTRS::kScale ? a.ScaleKeys() : a.TranslationKeys();
  uint32_t i = 0;
  for (const VectorKey& k : keys) {
    out[i].time = k.time;
    out[i].value = GWVector3(k.x, k.y, k.z);
    ++i;
  }
}
}  // namespace

GWAnimationTRS* MakeTRS(uint32_t length, std::initializer_list<VectorKey> translation,
                        std::initializer_list<RotationKey> rotation, std::initializer_list<VectorKey> scale,
                        uint8_t flags) {
  auto* a = new GWAnimationTRS();
  a->length = length;
  // The flags go on all channels, including those left without keys.
  for (uint32_t c = 0; c < GWAnimationTRS::kChannels; ++c) a->SetChannelFlags(flags, c);
  if (translation.size()) FillVectors(*a, GWAnimationTRS::kTranslation, translation);
  if (scale.size()) FillVectors(*a, GWAnimationTRS::kScale, scale);
  if (rotation.size()) {
    a->SetInterpolation(GW_INTERPOLATION_KEYED, GWAnimationTRS::kRotation);
    a->AllocKeys(GWAnimationTRS::kRotation, static_cast<uint32_t>(rotation.size()));
    uint32_t i = 0;
    for (const RotationKey& k : rotation) {
      a->RotationKeys()[i].time = k.time;
      a->RotationKeys()[i].value = GWQuaternion(k.x, k.y, k.z, k.w);
      ++i;
    }
  }
  // Linking comes last, once the arrays it joins are allocated and filled.
  a->LinkKeys();
  return a;
}

GWAnimationParam* MakeFloatParam(const char* target, uint32_t length,
                                 std::initializer_list<std::pair<uint32_t, float>> keys, uint8_t flags) {
  auto* a = new GWAnimationParam();
  a->SetTargetName(target);
  a->valueType = GW_VALUE_FLOAT;
  a->length = length;
  a->SetInterpolation(GW_INTERPOLATION_KEYED, 0);
  a->SetChannelFlags(flags, 0);
  a->AllocKeys(static_cast<uint32_t>(keys.size()));
  uint32_t i = 0;
  for (const auto& k : keys) {
    a->keys[i].time = k.first;
    // The kind is set on each key as well as on the animation.
    a->keys[i].value.kind = GW_VALUE_FLOAT;
    a->keys[i].value.SetFloat(0, k.second);
    ++i;
  }
  a->LinkKeys();
  return a;
}

}  // namespace AnimationTest
