// Rotation keys.
#include "engine/gfx/GWKeyframe_QuatLinear.h"

namespace GlimmerwickGfx {

// Copying takes the time from any key but the quaternion only from another rotation key, leaving
// links alone.
GWKeyframe_QuatLinear::~GWKeyframe_QuatLinear() = default;

void GWKeyframe_QuatLinear::Copy(const GWKeyframe* source) {
  GWKeyframe::Copy(source);
  if (auto* key = dynamic_cast<const GWKeyframe_QuatLinear*>(source)) value = key->value;
}

}  // namespace GlimmerwickGfx
