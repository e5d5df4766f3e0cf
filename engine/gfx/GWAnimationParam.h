// A keyframe animation of one named parameter value: a material's opacity or colour, a
// camera's field of view. Its target name says which parameter it drives; its value type
// says how the evaluated record is copied into that parameter. It has one channel, with
// the base's interpolation and channel flags.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/gfx/GWAnimation.h"
#include "engine/gfx/GWKeyframe_ParamLinear.h"
#include "engine/gfx/GWValueRecord.h"

namespace GlimmerwickGfx {

// Clone flag of parameter animations: the keys are shared with the source.
constexpr uint32_t GW_ANIMATION_SHARED_KEYS = 0x1;

class GWAnimationParam : public GWAnimation {
 public:
  // The value at the animation's play position, into out.
  using Evaluator = void (*)(const GWAnimationParam& animation, GWValueRecord& out);

  // Output kind float, value 0; value type 0; empty target name; no keys.
  GWAnimationParam();
  ~GWAnimationParam() override;

  // Drops the keys and the evaluator: the output keeps its last value.
  void ReleaseData() override;
  // Cloning a parameter animation copies nothing.
  void CopyFrom(GWRef* source, const GWCloneOptions* options, AssetFileLoadClass* loader) override;
  // Whatever the index: a copy of the record into the output.
  void SetTarget(uint32_t index, const GWValueRecord* record) override;
  // The output, whatever the index.
  GWValueRecord* GetTarget(uint32_t index) override;
  // Interpolation 1 with keys: a float (5) or vector3 (11) value interpolates between
  // keys with channel flag 0x10 and holds the key in force without it; interpolation 2: a
  // float or vector3 value is 0; every other case has no evaluator.
  void SelectEvaluators() override;
  // SelectEvaluators, then the keys' links when the interpolation is 1 or 4.
  void LinkKeys() override;
  // The clock and events as every animation, then the output := the evaluator's value
  // (an animation without an evaluator keeps its last output). Returns the output.
  GWValueRecord* Evaluate(uint32_t time, uint32_t* resultOut) override;

  // The key count becomes n (n > 0). The keys are made when the interpolation is 1 or 4;
  // otherwise the box "cpp\GWAnimationParam,122" is shown and the animation has no keys.
  void AllocKeys(uint32_t n);
  // Sets the target name, cut to 47 characters.
  void SetTargetName(const char* targetName);

  std::unique_ptr<GWKeyframe_ParamLinear[]> keys;
  uint32_t keyCount = 0;
  // The result of the last evaluation.
  GWValueRecord output;
  // The kind of the animated value (GW_VALUE_INT, _FLOAT, _VECTOR3, _VECTOR4 or _BYTE).
  uint32_t valueType = 0;
  // The parameter the animation drives: 47 characters and the terminating zero.
  char targetName[48];
  Evaluator evaluator = nullptr;
};

}  // namespace GlimmerwickGfx
