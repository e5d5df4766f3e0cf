// A named animatable value embedded in its owner: the camera's field of view, a fixed
// material's "additive", "diffuseColour" and "opacity". Owners read the kind and the value
// words directly. A parameter animation drives the value through an attached animation-set
// entry: each frame the owner's ApplyAnimation calls the parameter's, which evaluates the
// animation and copies its result into the value.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/gfx/GWEntity.h"
#include "engine/gfx/GWValueRecord.h"

namespace GlimmerwickGfx {

class GWAnimation;
class GWAnimationSetData;

class GWParameter : public GWEntity {
 public:
  // No entry, value record all zero (kind 0). The owner gives the name, kind and value.
  GWParameter();
  GWParameter(const char* name, uint32_t kind);
  // Unbinds the entries bound to it, then detaches the animation (both references
  // released).
  ~GWParameter() override;

  // Detaches the animation.
  void ReleaseData() override;
  // Cloning a parameter copies nothing, not even the entity part.
  void CopyFrom(GWRef* source, const GWCloneOptions* options, AssetFileLoadClass* loader) override;
  // Attaches an entry (a reference on it and on its animation) or, with none, detaches.
  // The animation's kind is not checked here: owners pass parameter animations only.
  void SetAnimationSet(GWAnimationSetData* entry, float weight, uint32_t flags) override;
  // False while no entry is attached (the value stays as it is). Otherwise evaluates the
  // animation: a listener answer of 2 detaches it (the value keeps what it last got), any
  // other non-zero answer leaves the value alone, and 0 copies the result by the
  // animation's value type. True.
  bool ApplyAnimation(uint32_t time, bool flag) override;

  // The entries of animation sets bound to this parameter (without a reference: it lives
  // inside its owner).
  void AddBoundEntry(GWAnimationSetData* boundEntry);
  void RemoveBoundEntry(GWAnimationSetData* boundEntry);

  float GetFloat(int word = 0) const { return value.GetFloat(word); }
  void SetFloat(int word, float f) { value.SetFloat(word, f); }

  GWAnimationSetData* entry = nullptr;
  GWValueRecord value;

 private:
  std::vector<GWAnimationSetData*> boundEntries_;

  // Copies an evaluated record (none: nothing) into the value by the animation's value
  // type.
  void CopyResult(const GWAnimation* animation, const GWValueRecord* record);
};

}  // namespace GlimmerwickGfx
