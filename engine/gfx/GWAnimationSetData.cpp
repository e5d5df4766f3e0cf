// Animation-set entries: what they hold they release.
#include "engine/gfx/GWAnimationSetData.h"

#include <cstring>

#include "engine/gfx/GWAnimation.h"
#include "engine/gfx/GWParameter.h"

namespace GlimmerwickGfx {

GWAnimationSetData::GWAnimationSetData() : GWRef(GW_TYPE_ANIMATION_SET_DATA) {
  std::memset(name, 0, sizeof(name));
}

GWAnimationSetData::~GWAnimationSetData() {
  SetBoundTarget(nullptr);
  GWAnimation* held = animation;
  animation = nullptr;
  Release(held);
}

void GWAnimationSetData::Hold(GWAnimationSetData*& held, GWAnimationSetData* entry) {
  GWAnimation* animation = entry ? entry->animation : nullptr;
  if (entry) entry->AddRef();
  if (animation) animation->AddRef();
  GWAnimationSetData* old = held;
  held = entry;
  if (old) {
    GWAnimation* oldAnimation = old->animation;
    Release(oldAnimation);
    Release(old);
  }
}

void GWAnimationSetData::SetBoundTarget(GWEntity* target) {
  if (target == boundTarget) return;
  // The new target is taken before the old one is let go: it may be held through it.
  if (auto* parameter = dynamic_cast<GWParameter*>(target))
    parameter->AddBoundEntry(this);
  else if (target)
    target->AddRef();
  GWEntity* old = boundTarget;
  boundTarget = target;
  if (auto* parameter = dynamic_cast<GWParameter*>(old))
    parameter->RemoveBoundEntry(this);
  else
    Release(old);
}

}  // namespace GlimmerwickGfx
