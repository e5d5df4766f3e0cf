// One entry of an animation set: an animation with the name and type id of the node (or
// material, or parameter) it drives, and the target it is bound to. The entry holds a
// reference on the animation and on a bound node or material; the animation's back link
// points to its set. A parameter lives inside its owner (a material, a camera) and goes
// with it whatever its count says: it is bound without a reference and, when it goes,
// unbinds the entries bound to it.
#pragma once

#include <cstdint>

#include "engine/gfx/GWRef.h"

namespace GlimmerwickGfx {

class GWAnimation;
class GWEntity;

class GWAnimationSetData : public GWRef {
 public:
  GWAnimationSetData();
  // Unbinds the target and releases the animation.
  ~GWAnimationSetData() override;

  // Binds the entry to a target, or to none (the target it had is let go).
  void SetBoundTarget(GWEntity* target);
  // The bound target's going: the entry forgets it without touching it.
  void ForgetBoundTarget() { boundTarget = nullptr; }

  // Makes `held` the entry, with a reference on it and on its animation, and releases
  // those of the entry held before (or, with none, only lets go). The new references come
  // first, so holding the entry already held frees nothing.
  static void Hold(GWAnimationSetData*& held, GWAnimationSetData* entry);

  // Written only through SetBoundTarget.
  GWEntity* boundTarget = nullptr;
  // The target's name: 47 characters and the terminating zero.
  char name[48];
  uint32_t targetTypeId = 0;
  GWAnimation* animation = nullptr;
};

}  // namespace GlimmerwickGfx
