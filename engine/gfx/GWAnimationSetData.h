// One entry of an animation set: an animation with the name and type id of the node (or
// material, or parameter) it drives, and the target it is bound to. The entry holds a
// reference on both; the animation's back link points to its set.
#pragma once

#include <cstdint>

#include "engine/gfx/GWRef.h"

namespace GlimmerwickGfx {

class GWAnimation;
class GWEntity;

class GWAnimationSetData : public GWRef {
 public:
  GWAnimationSetData();
  // Releases the bound target and the animation.
  ~GWAnimationSetData() override;

  GWEntity* boundTarget = nullptr;
  // The target's name: 47 characters and the terminating zero.
  char name[48];
  uint32_t targetTypeId = 0;
  GWAnimation* animation = nullptr;
};

}  // namespace GlimmerwickGfx
