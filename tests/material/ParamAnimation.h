// A parameter animation whose evaluation is scripted by the test: its output record and
// the listener's answer are set directly, and the last evaluation time is kept.
#pragma once
#include <cstdint>

#include "engine/gfx/GWAnimationParam.h"
#include "engine/gfx/GWAnimationSetData.h"

class ParamAnimation : public GlimmerwickGfx::GWAnimationParam {
 public:
  GlimmerwickGfx::GWValueRecord* Evaluate(uint32_t time, uint32_t* resultOut) override {
    lastTime = time;
    ++evaluations;
    if (resultOut) *resultOut = answer;
    return &output;
  }

  static ParamAnimation* Float(const char* target, float v) {
    ParamAnimation* a = Make(target, GlimmerwickGfx::GW_VALUE_FLOAT);
    a->output.SetFloat(0, v);
    return a;
  }
  static ParamAnimation* Byte(const char* target, uint32_t word) {
    ParamAnimation* a = Make(target, GlimmerwickGfx::GW_VALUE_BYTE);
    a->output.words[0] = word;
    return a;
  }
  static ParamAnimation* Colour(const char* target, float r, float g, float b, float alpha) {
    ParamAnimation* a = Make(target, GlimmerwickGfx::GW_VALUE_VECTOR4);
    a->output.kind = GlimmerwickGfx::GW_VALUE_VECTOR4;
    a->output.SetFloat(0, r);
    a->output.SetFloat(1, g);
    a->output.SetFloat(2, b);
    a->output.SetFloat(3, alpha);
    return a;
  }
  static ParamAnimation* Make(const char* target, uint32_t valueType) {
    ParamAnimation* a = new ParamAnimation();
    a->SetTargetName(target);
    a->valueType = valueType;
    return a;
  }
  // An entry holding the animation's creation reference; the test releases the entry.
  static GlimmerwickGfx::GWAnimationSetData* Entry(GlimmerwickGfx::GWAnimation* animation) {
    auto* entry = new GlimmerwickGfx::GWAnimationSetData();
    entry->animation = animation;
    return entry;
  }

  uint32_t answer = 0;
  uint32_t lastTime = 0;
  int evaluations = 0;
};
