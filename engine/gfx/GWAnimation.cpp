// The animation base's defaults: full weight, on screen, no layer, nothing to evaluate.
#include "engine/gfx/GWAnimation.h"

namespace GlimmerwickGfx {

GWAnimation::GWAnimation(uint32_t typeId_) : GWEntity(typeId_) {}

GWAnimation::~GWAnimation() {
  GWAnimation* layer = nextLayer;
  nextLayer = nullptr;
  Release(layer);
}

GWValueRecord* GWAnimation::Evaluate(uint32_t, uint32_t* resultOut) {
  if (resultOut) *resultOut = 0;
  return nullptr;
}

}  // namespace GlimmerwickGfx
