// Value keys.
#include "engine/gfx/GWKeyframe_ParamLinear.h"

namespace GlimmerwickGfx {

// Copies the time through the base, then the value if the cast succeeds; a null source fails it.
GWKeyframe_ParamLinear::~GWKeyframe_ParamLinear() = default;

void GWKeyframe_ParamLinear::Copy(const GWKeyframe* source) {
  GWKeyframe::Copy(source);
  if (auto* key = dynamic_cast<const GWKeyframe_ParamLinear*>(source)) value = key->value;
}

}  // namespace GlimmerwickGfx
