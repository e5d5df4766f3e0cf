// A named animatable value embedded in its owner: the camera's field of view, a fixed
// material's "additive", "diffuseColour" and "opacity". Owners read the kind and the value
// words directly. Parameter animations drive the value through an attached entry.
#pragma once
#include <cstdint>

#include "engine/gfx/GWEntity.h"
#include "engine/gfx/GWValueRecord.h"

namespace GlimmerwickGfx {

class GWParameter : public GWEntity {
 public:
  // No entry, value record all zero (kind 0). The owner gives the name, kind and value.
  GWParameter();
  GWParameter(const char* name, uint32_t kind);
  ~GWParameter() override;

  // Cloning a parameter copies nothing, not even the entity part.
  void CopyFrom(GWRef* source, const GWCloneOptions* options, AssetFileLoadClass* loader) override;
  // False while no entry is attached: the value stays as it is.
  bool ApplyAnimation(uint32_t time, bool flag) override;

  float GetFloat(int word = 0) const { return value.GetFloat(word); }
  void SetFloat(int word, float f) { value.SetFloat(word, f); }

  GWAnimationSetData* entry = nullptr;
  GWValueRecord value;
};

}  // namespace GlimmerwickGfx
