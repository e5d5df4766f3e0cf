// Animation-set entries: what they hold they release.
#include "engine/gfx/GWAnimationSetData.h"

#include <cstring>

#include "engine/gfx/GWAnimation.h"

namespace GlimmerwickGfx {

GWAnimationSetData::GWAnimationSetData() : GWRef(GW_TYPE_ANIMATION_SET_DATA) {
  std::memset(name, 0, sizeof(name));
}

GWAnimationSetData::~GWAnimationSetData() {
  GWEntity* target = boundTarget;
  GWAnimation* held = animation;
  boundTarget = nullptr;
  animation = nullptr;
  Release(target);
  Release(held);
}

}  // namespace GlimmerwickGfx
