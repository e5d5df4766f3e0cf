// A keyframe animation of one named parameter value: a material's opacity or colour, a
// camera's field of view. Its target name says which parameter it drives; its value type
// says how the evaluated record is copied into that parameter. The keys and their
// evaluators come with the keyframe reader; until an evaluator is set the animation keeps
// its last output.
#pragma once

#include <cstdint>

#include "engine/gfx/GWAnimation.h"
#include "engine/gfx/GWValueRecord.h"

namespace GlimmerwickGfx {

class GWAnimationParam : public GWAnimation {
 public:
  // Output kind float, value 0; value type 0; empty target name.
  GWAnimationParam();
  ~GWAnimationParam() override;

  // Cloning a parameter animation copies nothing.
  void CopyFrom(GWRef* source, const GWCloneOptions* options, AssetFileLoadClass* loader) override;
  // The output record, as last evaluated; *resultOut (when given) 0.
  GWValueRecord* Evaluate(uint32_t time, uint32_t* resultOut) override;

  // Sets the target name, cut to 47 characters.
  void SetTargetName(const char* targetName);

  // The result of the last evaluation.
  GWValueRecord output;
  // The kind of the animated value (GW_VALUE_INT, _FLOAT, _VECTOR3, _VECTOR4 or _BYTE).
  uint32_t valueType = 0;
  // The parameter the animation drives: 47 characters and the terminating zero.
  char targetName[48];
};

}  // namespace GlimmerwickGfx
