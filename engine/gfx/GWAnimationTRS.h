// The animation of a node's local transform: three channels of keys (translation,
// rotation, scale) evaluated at the play position, with linear interpolation of vectors
// and spherical interpolation of rotations, layered animations blended on top by weight,
// and the node's local matrix built from the result. Bones, models and dummies of every
// unit and screen move this way.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/gfx/GWAnimation.h"
#include "engine/gfx/GWKeyframe_QuatLinear.h"
#include "engine/gfx/GWKeyframe_Vector3Linear.h"

namespace GlimmerwickGfx {

// Clone option word 11, read by keyframe animations.
constexpr uint32_t GW_CLONE_WORD_ANIMATION = 11;
constexpr uint32_t GW_CLONE_ANIMATION_NO_KEYS = 0x1;  // the copy gets no keys (else it shares them)

// Clone flags of TRS animations: that channel's keys are shared with the source.
constexpr uint32_t GW_ANIMATION_SHARED_TRANSLATION = 0x2;
constexpr uint32_t GW_ANIMATION_SHARED_ROTATION = 0x4;
constexpr uint32_t GW_ANIMATION_SHARED_SCALE = 0x8;

class GWAnimationTRS : public GWAnimation {
 public:
  enum Channel : uint32_t { kTranslation = 0, kRotation = 1, kScale = 2 };
  enum Target : uint32_t { kTargetTranslation = 0, kTargetRotation = 1, kTargetScale = 2, kTargetOutput = 3 };
  static constexpr uint32_t kChannels = 3;
  static constexpr uint32_t kTargets = 4;

  // A channel's value at the animation's play position, into out (x, y, z and for
  // rotations w); out holds the channel's current record on entry.
  using Evaluator = void (*)(const GWAnimationTRS& animation, uint32_t channel, float out[4]);

  // No keys; targets translation (0, 0, 0), rotation (0, 0, 0, -1), scale (1, 1, 1), and
  // an output with no kind until the first evaluation.
  GWAnimationTRS();
  ~GWAnimationTRS() override;

  // Drops the keys of every channel it does not share, and their evaluators.
  void ReleaseData() override;
  // The entity part; playing, position 0, and the listener, interpolation, length, range
  // and speed of any animation. From a TRS animation also each channel's interpolation,
  // and its keys shared with their evaluators, or with clone word 11 flag 0x1 no keys.
  // Channel flags and targets are not copied.
  void CopyFrom(GWRef* source, const GWCloneOptions* options, AssetFileLoadClass* loader) override;

  uint32_t GetChannelCount() const override;
  uint8_t GetChannelFlags(uint32_t channel) const override;
  void SetChannelFlags(uint8_t flags, uint32_t channel) override;
  void ClearChannelFlags(uint8_t flags, uint32_t channel) override;
  uint32_t GetTargetCount() const override;
  // A copy of the record, its matrix into the target's own.
  void SetTarget(uint32_t index, const GWValueRecord* record) override;
  GWValueRecord* GetTarget(uint32_t index) override;
  uint32_t GetInterpolation(uint32_t channel) const override;
  void SetInterpolation(uint32_t value, uint32_t channel) override;
  // Per channel: no keys, none; one key, that key's value; more keys with interpolation 1,
  // with flag 0x10 interpolating (off screen: holding), else holding; otherwise none.
  void SelectEvaluators() override;
  // SelectEvaluators, then links the keys of each channel with interpolation 1 or 4.
  void LinkKeys() override;
  // Evaluates this animation and then each TRS layer (following the layer links) into
  // this animation's targets and, when the last one evaluated, builds the output matrix.
  // Returns the output record either way.
  GWValueRecord* Evaluate(uint32_t time, uint32_t* resultOut) override;

  // Sets the channel's key count to n; the keys (constructor values) are made only when
  // the channel's interpolation is 1 or 4. A channel given a count without keys has none.
  void AllocKeys(uint32_t channel, uint32_t n);
  // The channel's keys when it has them; the count AllocKeys was given.
  GWKeyframe_Vector3Linear* TranslationKeys() const { return translationKeys.get(); }
  GWKeyframe_QuatLinear* RotationKeys() const { return rotationKeys.get(); }
  GWKeyframe_Vector3Linear* ScaleKeys() const { return scaleKeys.get(); }
  // The channel's key times, or none.
  const GWKeyframe* KeyAt(uint32_t channel, uint32_t index) const;

  // One animation's step into the target records: the clock and events, then the
  // channels. The first one evaluated (counter 0) sets the records; a layer blends its
  // values in by its weight, unless its channel 0 has flag 0x20. False when the animation
  // is not playing or is a layer that does not blend; the counter counts the others.
  static bool EvaluateLayer(GWAnimationTRS* animation, uint32_t time, uint32_t* resultOut, uint32_t& counter,
                            GWValueRecord* targets);
  // The local matrix from the translation, rotation and scale records: the quaternion's
  // rotation for row vectors, its diagonal scaled, the translation in row 3.
  static void BuildMatrix(const GWValueRecord* targets, GWMatrix44& out);

  // The keys, shared with the animations cloned from this one.
  std::shared_ptr<GWKeyframe_Vector3Linear[]> translationKeys;
  std::shared_ptr<GWKeyframe_QuatLinear[]> rotationKeys;
  std::shared_ptr<GWKeyframe_Vector3Linear[]> scaleKeys;
  uint32_t keyCounts[kChannels] = {0, 0, 0};
  uint32_t channelInterpolation[kChannels] = {0, 0, 0};
  uint8_t trsChannelFlags[kChannels] = {0, 0, 0};
  GWValueRecord targets[kTargets];
  // [channel][0] on screen, [channel][1] off screen.
  Evaluator evaluators[kChannels][2] = {{nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}};

 protected:
  explicit GWAnimationTRS(uint32_t typeId);
  // The count of keys the channel really has (0 when AllocKeys made none).
  uint32_t KeysOf(uint32_t channel) const;
};

}  // namespace GlimmerwickGfx
