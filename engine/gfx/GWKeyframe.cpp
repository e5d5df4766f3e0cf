// Keys: the time is all the base copies.
#include "engine/gfx/GWKeyframe.h"

namespace GlimmerwickGfx {

GWKeyframe::~GWKeyframe() = default;

void GWKeyframe::Copy(const GWKeyframe* source) {
  if (source) time = source->time;
}

}  // namespace GlimmerwickGfx
